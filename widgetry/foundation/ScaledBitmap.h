#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>

// Draws a theme picture on a device context in the pixels the context has: on a doubled
// desktop the picture made at twice the pixels, in the single one's place and size. Callers
// keep measuring with the single picture.
class ScaledBitmap
{
public:
    static void Draw(wxDC& dc, const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask);
    static void Draw(wxDC& dc, const wxBitmap& bitmap, const wxPoint& at, bool useMask);
};
