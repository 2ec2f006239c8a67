/*
 * Paints a scroll bar into the rectangles that ScrollBarGeometry computes. Draw works from back to
 * front: the column's background, the track, the thumb and then the arrows, which DrawArrows can
 * also paint alone. Both hand the context back with the pen and brush it came with.
 */
#include "ScrollBarPainter.h"

#include "ScaledBitmap.h"

#include <wx/dc.h>

namespace
{
const wxColour ScrollBarPainterThumbColour(128, 128, 128);
const wxColour ScrollBarPainterTrackColour(204, 204, 204);
const wxColour ScrollBarPainterArrowColour(128, 128, 128);
constexpr int ScrollBarPainterThumbRadius = 5;

// Restores what the bar's drawing changes on a device context.
class ScrollBarPainterDcState
{
public:
    // Copies the pen and brush on construction and puts them back on destruction, so early returns
    // restore them too. It holds only a reference to the context, which must outlive it.
    explicit ScrollBarPainterDcState(wxDC& dc) : dc(dc), pen(dc.GetPen()), brush(dc.GetBrush()) {}
    ~ScrollBarPainterDcState()
    {
        dc.SetPen(pen);
        dc.SetBrush(brush);
    }

private:
    wxDC& dc;
    wxPen pen;
    wxBrush brush;
};

void DrawScrollBarTriangle(wxDC& dc, const wxRect& cell, bool hovered, const wxPoint (&corners)[3])
{
    // The corners are relative to the cell, which DrawPolygon adds as an offset: (1,8) in a cell
    // at (200,0) lands at (201,8). The white hover backing comes first, or it would cover the
    // triangle.
    dc.SetPen(wxPen(ScrollBarPainterArrowColour));
    if (hovered)
    {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(cell);
    }
    dc.SetBrush(wxBrush(ScrollBarPainterArrowColour));
    dc.DrawPolygon(3, corners, cell.x, cell.y, wxODDEVEN_RULE);
}
}

wxRect ScrollBarPainter::Draw(wxDC& dc, const ScrollBarGeometry& geometry, const wxColour& background,
                              const ScrollBarLook& look, int hoverPart)
{
    ScrollBarPainterDcState restore(dc);
    dc.SetPen(wxPen(background));
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(geometry.Column());

    const wxColour track = look.trackColour.IsOk() ? look.trackColour : ScrollBarPainterTrackColour;
    dc.SetPen(wxPen(track));
    dc.SetBrush(wxBrush(track));
    dc.DrawRoundedRectangle(geometry.Track(), ScrollBarGeometry::TrackRadius);

    const wxColour thumbColour = look.thumbColour.IsOk() ? look.thumbColour : ScrollBarPainterThumbColour;
    dc.SetPen(wxPen(thumbColour));
    dc.SetBrush(wxBrush(thumbColour));
    // Computed once, so the rectangle returned for hit tests is the very one drawn.
    const wxRect thumb = geometry.Thumb();
    // A radius below 1, such as the default -1, means the built-in 5.
    dc.DrawRoundedRectangle(thumb, look.thumbRadius < 1 ? ScrollBarPainterThumbRadius : look.thumbRadius);

    DrawArrows(dc, geometry, look, hoverPart);
    return thumb;
}

void ScrollBarPainter::DrawArrows(wxDC& dc, const ScrollBarGeometry& geometry, const ScrollBarLook& look,
                                  int hoverPart)
{
    ScrollBarPainterDcState restore(dc);
    const wxRect up = geometry.UpArrowCell();
    const wxRect down = geometry.DownArrowCell();
    // One missing picture sends both arrows to the drawn triangles, so the two styles never mix in
    // one bar.
    if (look.arrowUp.IsOk() && look.arrowUpHover.IsOk() && look.arrowDown.IsOk() && look.arrowDownHover.IsOk())
    {
        ScaledBitmap::Draw(dc, look.arrowUp, up.GetTopLeft(), true);
        ScaledBitmap::Draw(dc, look.arrowDown, down.GetTopLeft(), true);
        // The hover picture goes over the normal one and is drawn without its mask.
        if (hoverPart == ScrollBarGeometry::PartLineUp)
            ScaledBitmap::Draw(dc, look.arrowUpHover, up.GetTopLeft(), false);
        else if (hoverPart == ScrollBarGeometry::PartLineDown)
            ScaledBitmap::Draw(dc, look.arrowDownHover, down.GetTopLeft(), false);
        return;
    }
    const wxPoint upTriangle[] = {wxPoint(1, 8), wxPoint(6, 3), wxPoint(10, 8)};
    DrawScrollBarTriangle(dc, up, hoverPart == ScrollBarGeometry::PartLineUp, upTriangle);
    // The up triangle mirrored within the 12 pixel cell: each y becomes 12 - y, so 8 turns into 4
    // and 3 into 9.
    const wxPoint downTriangle[] = {wxPoint(1, 4), wxPoint(6, 9), wxPoint(10, 4)};
    DrawScrollBarTriangle(dc, down, hoverPart == ScrollBarGeometry::PartLineDown, downTriangle);
}
