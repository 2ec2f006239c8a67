#pragma once

#include "ScrollBarGeometry.h"

#include <wx/bitmap.h>
#include <wx/colour.h>

class wxDC;

// What a drawn scroll bar looks like; invalid colours and bitmaps take the library's defaults.
struct ScrollBarLook
{
    wxBitmap arrowUp;
    wxBitmap arrowUpHover;
    wxBitmap arrowDown;
    wxBitmap arrowDownHover;
    wxColour thumbColour;
    wxColour trackColour;
    int thumbRadius = -1;
};

// Draws the thin scroll bar that the owner-drawn views and the side bar of a separately
// scrolled window share, so that both look alike.
class ScrollBarPainter
{
public:
    // Fills the bar's column with `background`, draws track, thumb and arrows, and answers the
    // thumb as drawn (what later hit tests must see).
    static wxRect Draw(wxDC& dc, const ScrollBarGeometry& geometry, const wxColour& background,
                       const ScrollBarLook& look, int hoverPart);
    static void DrawArrows(wxDC& dc, const ScrollBarGeometry& geometry, const ScrollBarLook& look, int hoverPart);
};
