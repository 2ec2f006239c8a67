/*
 * Draws a picture from a table row by painting a backdrop and then one mark over it on a cairo
 * context. Render rejects unknown recipes, makes a transparent image, scales the context and calls
 * DrawBackdrop before DrawMark, which picks the drawing method by the recipe's name. Below Render,
 * lengths are in the row's units and the context's scale turns them into pixels; only DrawIcon
 * needs the scale itself, to ask for a bitmap with enough pixels. Icons and menus can fail, and
 * their error is passed up through Render.
 */
#include "DrawnPicture.h"

#include "CairoText.h"
#include "SymbolicIcon.h"

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
const char* const kTextFace = "Noto Sans CJK SC";
const wxColour kDefaultMarkColour(102, 102, 102);
}

bool DrawnPicture::IsDrawnRecipe(const wxString& recipe)
{
    // Each name except "plain" has a branch in DrawMark. A "plain" row passes through there
    // without a mark and shows its backdrop alone, and so would a name added here without a
    // branch.
    static const wxString recipes[] = {"plain", "icon", "text", "arrow", "check", "dot", "menu", "face"};
    return std::find(std::begin(recipes), std::end(recipes), recipe) != std::end(recipes);
}

wxImage DrawnPicture::TransparentImage(const wxSize& size)
{
    wxImage image(size, true);
    // InitAlpha starts out opaque, so the alpha has to be cleared separately from the colours.
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), size.GetWidth() * size.GetHeight(), 0);
    return image;
}

bool DrawnPicture::Render(const ArtRow& row, wxImage& image, wxString& error)
{
    // Checked before the image is replaced, so an unknown recipe leaves the caller's image as it
    // was.
    if (!IsDrawnRecipe(row.GetRecipe()))
    {
        error = "unknown recipe " + row.GetRecipe();
        return false;
    }
    image = TransparentImage(row.GetPixelSize());
    // The context writes its surface back into the image when it is destroyed.
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(image));
    context->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    // The recipes measure in the window's units; a picture of more pixels per unit is drawn
    // through the scale, so its edges, words and icons get the finer pixels.
    context->Scale(row.GetScale(), row.GetScale());
    DrawBackdrop(*context, row);
    // The context is destroyed as this returns, and only then are the pixels in the image. That
    // also happens when the mark fails, so the image then holds an incomplete picture and the
    // result has to be checked.
    return DrawMark(*context, row, error);
}

void DrawnPicture::DrawBackdrop(wxGraphicsContext& context, const ArtRow& row)
{
    // Without a fallback, an absent or malformed colour is not Ok. This is how a row leaves out
    // the fill, the border or both.
    const wxColour fill = row.Colour("bg");
    const wxColour border = row.Colour("border");
    if (!fill.IsOk() && !border.IsOk())
        return;
    // A pen 1 unit wide lies half on each side of its path. Moving the path in by 0.5 puts the
    // border on whole units: in a width of 32 it runs from 0.5 to 31.5 and covers 0 to 32.
    const double inset = row.Number("inset", 0) + (border.IsOk() ? 0.5 : 0.0);
    const wxSize size = row.GetSize();
    const wxGraphicsPath path = ShapePath(context, row.Text("shape", "rect"), inset, inset, size.x - 2 * inset,
                                          size.y - 2 * inset, row.Number("radius", 4));
    context.SetBrush(fill.IsOk() ? context.CreateBrush(wxBrush(fill)) : wxNullGraphicsBrush);
    context.SetPen(border.IsOk() ? context.CreatePen(wxGraphicsPenInfo(border, 1.0)) : wxNullGraphicsPen);
    context.DrawPath(path);
}

wxGraphicsPath DrawnPicture::ShapePath(wxGraphicsContext& context, const wxString& shape, wxDouble x, wxDouble y,
                                       wxDouble width, wxDouble height, wxDouble radius)
{
    const wxDouble half = std::min(width, height) / 2;
    // Larger radii would make the arcs of one side overlap. In a 20x10 rectangle a radius of 8
    // becomes 5.
    radius = std::min(radius, half);
    if (shape == "circle")
    {
        wxGraphicsPath path = context.CreatePath();
        path.AddEllipse(x, y, width, height);
        return path;
    }
    if (shape == "bubble")
    {
        // A rounded body with a tail pointing down from the middle of its lower edge.
        const wxDouble tail = std::max<wxDouble>(3, height / 6);
        const wxDouble radii[4] = {radius, radius, radius, radius};
        wxGraphicsPath path = CornerPath(context, x, y, width, height - tail, radii);
        path.MoveToPoint(x + width / 2 - tail, y + height - tail);
        path.AddLineToPoint(x + width / 2, y + height);
        path.AddLineToPoint(x + width / 2 + tail, y + height - tail);
        path.CloseSubpath();
        return path;
    }
    // Corners in the order top left, top right, bottom right, bottom left.
    wxDouble radii[4] = {0, 0, 0, 0};
    if (shape == "round")
        std::fill_n(radii, 4, radius);
    else if (shape == "top")
        radii[0] = radii[1] = radius;
    else if (shape == "bottom")
        radii[2] = radii[3] = radius;
    else if (shape == "left")
        radii[0] = radii[3] = half;
    else if (shape == "right")
        radii[1] = radii[2] = half;
    return CornerPath(context, x, y, width, height, radii);
}

wxGraphicsPath DrawnPicture::CornerPath(wxGraphicsContext& context, wxDouble x, wxDouble y, wxDouble width,
                                        wxDouble height, const wxDouble radii[4])
{
    // Runs clockwise from the end of the top left corner, drawing each side up to where the next
    // arc begins. A corner of radius 0 gets no arc, as the two sides already meet there. The radii
    // at both ends of a side must fit on it together, or the line would run backwards.
    wxGraphicsPath path = context.CreatePath();
    const wxDouble right = x + width;
    const wxDouble bottom = y + height;
    path.MoveToPoint(x + radii[0], y);
    path.AddLineToPoint(right - radii[1], y);
    if (radii[1] > 0)
        path.AddArc(right - radii[1], y + radii[1], radii[1], -M_PI / 2, 0, true);
    path.AddLineToPoint(right, bottom - radii[2]);
    if (radii[2] > 0)
        path.AddArc(right - radii[2], bottom - radii[2], radii[2], 0, M_PI / 2, true);
    path.AddLineToPoint(x + radii[3], bottom);
    if (radii[3] > 0)
        path.AddArc(x + radii[3], bottom - radii[3], radii[3], M_PI / 2, M_PI, true);
    path.AddLineToPoint(x, y + radii[0]);
    if (radii[0] > 0)
        path.AddArc(x + radii[0], y + radii[0], radii[0], M_PI, 3 * M_PI / 2, true);
    path.CloseSubpath();
    return path;
}

bool DrawnPicture::DrawMark(wxGraphicsContext& context, const ArtRow& row, wxString& error)
{
    const wxSize size = row.GetSize();
    const int pad = row.Number("pad", 0);
    // Marks are square and centred, so a wide picture keeps its mark upright.
    const double side = std::max(1, std::min(size.x, size.y) - 2 * pad);
    const wxRect2DDouble box((size.x - side) / 2, (size.y - side) / 2, side, side);
    const wxString& recipe = row.GetRecipe();
    // DrawIcon and DrawMenu return their own result because a named icon may not be found. The
    // other marks cannot report an error and end in the true below.
    if (recipe == "icon")
        return DrawIcon(context, row, box, error);
    if (recipe == "arrow")
        DrawArrow(context, row, box);
    else if (recipe == "check")
        DrawCheck(context, row, box);
    else if (recipe == "dot")
    {
        context.SetPen(wxNullGraphicsPen);
        context.SetBrush(context.CreateBrush(wxBrush(row.Colour("fg", kDefaultMarkColour))));
        context.DrawEllipse(box.m_x, box.m_y, box.m_width, box.m_height);
    }
    else if (recipe == "text")
        CairoText::DrawCentred(static_cast<cairo_t*>(context.GetNativeContext()), row.Text("text"), kTextFace,
                               row.Number("px", 12), row.Number("bold", 0) != 0, row.Colour("fg", *wxBLACK), 0, 0,
                               size.x, size.y);
    else if (recipe == "menu")
        return DrawMenu(context, row, error);
    else if (recipe == "face")
        DrawFace(context, row, box);
    return true;
}

// A smiling face in outline: the theme's filled face turns into a blob at toolbar sizes, its
// eyes and mouth being holes a few pixels wide.
void DrawnPicture::DrawFace(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box)
{
    const wxColour colour = row.Colour("fg", kDefaultMarkColour);
    const wxDouble w = box.m_width;
    const wxDouble stroke = std::max(1.5, w / 11);
    const wxDouble centreX = box.m_x + w / 2;
    const wxDouble centreY = box.m_y + w / 2;
    context.SetBrush(wxNullGraphicsBrush);
    context.SetPen(context.CreatePen(wxGraphicsPenInfo(colour, stroke).Cap(wxCAP_ROUND)));
    // Half a stroke lies outside the circle's path, so the radius is cut by that much. With w 22
    // the stroke is 2, the radius 10, and the outer edge just touches the box.
    const wxDouble radius = (w - stroke) / 2;
    context.DrawEllipse(centreX - radius, centreY - radius, 2 * radius, 2 * radius);
    wxGraphicsPath smile = context.CreatePath();
    // With y pointing down, the clockwise arc from 0.2 to 0.8 pi passes through the lowest point
    // of its circle, which curves the mouth upwards at its ends.
    smile.AddArc(centreX, centreY, radius * 0.55, M_PI * 0.2, M_PI * 0.8, true);
    context.StrokePath(smile);
    context.SetPen(wxNullGraphicsPen);
    context.SetBrush(context.CreateBrush(wxBrush(colour)));
    // The lower limit keeps each eye at least 2 units across in small pictures.
    const wxDouble eye = std::max(1.0, w / 14);
    for (const wxDouble side : {-1.0, 1.0})
        context.DrawEllipse(centreX + side * radius * 0.38 - eye, centreY - radius * 0.28 - eye, 2 * eye, 2 * eye);
}

bool DrawnPicture::DrawIcon(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box,
                            wxString& error)
{
    const int side = int(box.m_width);
    // The icon is rendered in pixels but placed in units. At scale 2 a side of 16 asks for 32
    // pixels and draws them over 16 units, so the bitmap is not enlarged.
    const wxImage icon =
        SymbolicIcon::Render(row.Text("name"), side * row.GetScale(), row.Colour("fg", kDefaultMarkColour));
    if (!icon.IsOk())
    {
        error = "no symbolic icon named " + row.Text("name");
        return false;
    }
    context.DrawBitmap(context.CreateBitmapFromImage(icon), box.m_x, box.m_y, side, side);
    return true;
}

void DrawnPicture::DrawArrow(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box)
{
    // A filled triangle pointing right, turned to the asked direction about the box's centre.
    const wxString direction = row.Text("dir", "down");
    // Any other word, "right" included, leaves the angle at 0 and the triangle unturned.
    const double angle = direction == "down" ? M_PI / 2 : direction == "left" ? M_PI : direction == "up" ? -M_PI / 2 : 0;
    const wxDouble half = box.m_width / 2;
    wxGraphicsMatrix matrix = context.CreateMatrix();
    // The shape is built around (0, 0). The matrix turns it first and then moves it to the box's
    // centre, so the bar turns together with the triangle.
    matrix.Translate(box.m_x + half, box.m_y + half);
    matrix.Rotate(angle);
    wxGraphicsPath path = context.CreatePath();
    const bool bar = row.Number("bar", 0) != 0;
    // With a bar the tip draws back to make room. For half 10 the triangle runs from -5 to 4 and
    // the bar from 5.5 to 8.5, instead of a tip at 6.
    const wxDouble tip = bar ? half * 0.4 : half * 0.6;
    path.MoveToPoint(-half * 0.5, -half * 0.9);
    path.AddLineToPoint(tip, 0);
    path.AddLineToPoint(-half * 0.5, half * 0.9);
    path.CloseSubpath();
    if (bar)
        path.AddRectangle(tip + half * 0.15, -half * 0.9, std::max<wxDouble>(1.5, half * 0.3), half * 1.8);
    path.Transform(matrix);
    context.SetPen(wxNullGraphicsPen);
    context.SetBrush(context.CreateBrush(wxBrush(row.Colour("fg", kDefaultMarkColour))));
    context.FillPath(path);
}

void DrawnPicture::DrawCheck(wxGraphicsContext& context, const ArtRow& row, const wxRect2DDouble& box)
{
    const wxDouble w = box.m_width;
    wxGraphicsPath path = context.CreatePath();
    // The points are fractions of the box's side: down to the low corner at 0.40, then up to the
    // right. The stroke is a sixth of the side, 3 for a box of 18, but never under 1.5.
    path.MoveToPoint(box.m_x + w * 0.12, box.m_y + w * 0.52);
    path.AddLineToPoint(box.m_x + w * 0.40, box.m_y + w * 0.80);
    path.AddLineToPoint(box.m_x + w * 0.90, box.m_y + w * 0.22);
    context.SetPen(context.CreatePen(wxGraphicsPenInfo(row.Colour("fg", kDefaultMarkColour), std::max(1.5, w / 6))
                                         .Cap(wxCAP_ROUND)
                                         .Join(wxJOIN_ROUND)));
    context.SetBrush(wxNullGraphicsBrush);
    context.StrokePath(path);
}

bool DrawnPicture::DrawMenu(wxGraphicsContext& context, const ArtRow& row, wxString& error)
{
    // Rows of text (and optional "icon:#colour" marks) on a fixed pitch, as the popups that
    // show these pictures choose their rows by the pointer's height.
    const wxArrayString texts = wxSplit(row.Text("rows"), ',', '\0');
    const wxArrayString icons = wxSplit(row.Text("icons"), ',', '\0');
    const int pitch = row.Number("pitch", 32);
    const int top = row.Number("top", 0);
    const int textX = row.Number("textx", 12);
    const int iconSize = row.Number("iconsize", 16);
    cairo_t* cairo = static_cast<cairo_t*>(context.GetNativeContext());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // Row i starts at top + i * pitch, so with a top of 4 and a pitch of 32 the third row
        // starts at 68. Text and icon are both centred within that pitch.
        const double y = top + double(i) * pitch;
        // Icons pair with texts by position. When the list of icons is shorter, the remaining rows
        // show text only.
        if (i < icons.size())
        {
            ArtRow iconRow;
            wxString ignored;
            // DrawIcon takes its name and colour from a row, so one is built here; its file and
            // size are only there to satisfy Parse. An entry without ':' leaves fg empty, which
            // falls back to the default mark colour.
            ArtRow::Parse("icon 1x1 icon name=" + icons[i].BeforeFirst(':') + " fg=" + icons[i].AfterFirst(':'),
                          iconRow, ignored);
            // Parse sets the scale to 1. Without the doubling, DrawIcon would render an icon of 16
            // units with 16 pixels and stretch it over 32.
            if (row.GetScale() != 1)
                iconRow = iconRow.Doubled();
            // Centres the icon between the left edge and the text: with textx 40 and an icon of 16
            // it starts at 12.
            const wxRect2DDouble box((textX - iconSize) / 2, y + (pitch - iconSize) / 2, iconSize, iconSize);
            if (!DrawIcon(context, iconRow, box, error))
                return false;
        }
        CairoText::DrawLeft(cairo, texts[i], kTextFace, row.Number("px", 12), false,
                            row.Colour("fg", kDefaultMarkColour), textX, y, pitch);
    }
    return true;
}
