#include "DcTextStyleScope.h"

#include <wx/dc.h>

DcTextStyleScope::DcTextStyleScope(wxDC& dc, const wxFont& newFont, const wxColour& newColour)
    : dc(dc), font(dc.GetFont()), colour(dc.GetTextForeground())
{
    if (newFont.IsOk())
        dc.SetFont(newFont);
    if (newColour.IsOk())
        dc.SetTextForeground(newColour);
}

DcTextStyleScope::~DcTextStyleScope()
{
    dc.SetFont(font);
    dc.SetTextForeground(colour);
}
