#pragma once

#include <wx/colour.h>
#include <wx/font.h>

class wxDC;

// Sets a font and a text colour on a device context, each only when valid, and puts the
// previous ones back when it goes out of scope.
class DcTextStyleScope
{
public:
    DcTextStyleScope(wxDC& dc, const wxFont& font, const wxColour& colour);
    ~DcTextStyleScope();
    DcTextStyleScope(const DcTextStyleScope&) = delete;
    DcTextStyleScope& operator=(const DcTextStyleScope&) = delete;

private:
    wxDC& dc;
    wxFont font;
    wxColour colour;
    bool setsFont;
    bool setsColour;
};
