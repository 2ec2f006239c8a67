/*
 * Draws a mouse cursor from a table row: one or two double arrows gathered in a single path,
 * painted black with a white rim. Render reads the hot spot, prepares a transparent image, lets
 * AddDoubleArrow add the arrows for the kind, and paints them. The hot spot is attached last, once
 * the drawing has reached the image.
 */
#include "CursorPicture.h"

#include "DrawnPicture.h"

#include <cmath>
#include <memory>

bool CursorPicture::Render(const ArtRow& row, wxImage& image, wxString& error)
{
    const wxString kind = row.Text("kind");
    const wxString hot = row.Text("hot", "16,16");
    long hotX = 0;
    long hotY = 0;
    if (!hot.BeforeFirst(',').ToLong(&hotX) || !hot.AfterFirst(',').ToLong(&hotY))
    {
        error = "bad hot spot " + hot;
        return false;
    }
    const wxSize size = row.GetSize();
    image = DrawnPicture::TransparentImage(row.GetPixelSize());
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(image));
    // Drawn in the window's units; the hot spot is a pixel of the file.
    context->Scale(row.GetScale(), row.GetScale());
    wxGraphicsPath path = context->CreatePath();
    const double length = std::min(size.x, size.y) * 0.8;
    const double centreX = size.x / 2.0;
    const double centreY = size.y / 2.0;
    // The y axis points down, so a positive angle turns clockwise: a quarter of pi runs from upper
    // left to lower right. The kind "move" passes both of the first two tests and gets a cross.
    if (kind == "we" || kind == "move")
        AddDoubleArrow(path, *context, length, 0, centreX, centreY);
    if (kind == "ns" || kind == "move")
        AddDoubleArrow(path, *context, length, M_PI / 2, centreX, centreY);
    if (kind == "nwse")
        AddDoubleArrow(path, *context, length, M_PI / 4, centreX, centreY);
    if (kind == "nesw")
        AddDoubleArrow(path, *context, length, -M_PI / 4, centreX, centreY);
    // An unknown kind has added no arrow, which leaves the path's box empty.
    if (path.GetBox().IsEmpty())
    {
        error = "unknown cursor kind " + kind;
        return false;
    }
    // The pen reaches 1.5 units to either side of the outline, enough to turn a shaft 3 units wide
    // wholly white. The second fill, without a pen, brings the black back and leaves the rim
    // outside it.
    context->SetPen(context->CreatePen(wxGraphicsPenInfo(*wxWHITE, 3.0).Join(wxJOIN_ROUND)));
    context->SetBrush(context->CreateBrush(*wxBLACK_BRUSH));
    context->DrawPath(path);
    context->SetPen(wxNullGraphicsPen);
    context->FillPath(path);
    // Destroying the context writes the pixels into the image, so this comes before the options
    // are set on it.
    context.reset();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, int(hotX) * row.GetScale());
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, int(hotY) * row.GetScale());
    return true;
}

void CursorPicture::AddDoubleArrow(wxGraphicsPath& path, wxGraphicsContext& context, double length, double angle,
                                   double centreX, double centreY)
{
    // Along the x axis, then turned and moved to the centre.
    const double half = length / 2;
    const double head = length / 4;
    const double shaft = 1.5;
    wxGraphicsPath arrow = context.CreatePath();
    arrow.MoveToPoint(-half, 0);
    arrow.AddLineToPoint(-half + head, -head * 0.7);
    arrow.AddLineToPoint(-half + head, -shaft);
    arrow.AddLineToPoint(half - head, -shaft);
    arrow.AddLineToPoint(half - head, -head * 0.7);
    arrow.AddLineToPoint(half, 0);
    arrow.AddLineToPoint(half - head, head * 0.7);
    arrow.AddLineToPoint(half - head, shaft);
    arrow.AddLineToPoint(-half + head, shaft);
    arrow.AddLineToPoint(-half + head, head * 0.7);
    arrow.CloseSubpath();
    wxGraphicsMatrix matrix = context.CreateMatrix();
    // The operation added last acts on the points first, so the arrow turns about its own middle
    // and is then moved to the centre.
    matrix.Translate(centreX, centreY);
    matrix.Rotate(angle);
    arrow.Transform(matrix);
    path.AddPath(arrow);
}
