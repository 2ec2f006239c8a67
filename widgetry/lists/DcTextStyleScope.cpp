#include "DcTextStyleScope.h"

#include <wx/dc.h>

DcTextStyleScope::DcTextStyleScope(wxDC& dc, const wxFont& newFont, const wxColour& newColour)
    : dc(dc), font(dc.GetFont()), colour(dc.GetTextForeground()), setsFont(newFont.IsOk()),
      setsColour(newColour.IsOk())
{
    if (setsFont)
        dc.SetFont(newFont);
    if (setsColour)
        dc.SetTextForeground(newColour);
}

DcTextStyleScope::~DcTextStyleScope()
{
    // Only what was changed is put back: the measuring DC of the scrolled view has no bitmap,
    // and setting a colour on it is refused.
    if (setsFont)
        dc.SetFont(font);
    if (setsColour)
        dc.SetTextForeground(colour);
}
