/*
 * Asks the ThemeProvider for the picture that fits the context's scale factor and draws it at the
 * caller's unchanged position.
 */
#include "ScaledBitmap.h"

#include "ThemeProvider.h"

void ScaledBitmap::Draw(wxDC& dc, const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask)
{
    dc.DrawBitmap(ThemeProvider::Instance()->GetBitmapForScale(bitmap, dc.GetContentScaleFactor()), x, y, useMask);
}

void ScaledBitmap::Draw(wxDC& dc, const wxBitmap& bitmap, const wxPoint& at, bool useMask)
{
    Draw(dc, bitmap, at.x, at.y, useMask);
}
