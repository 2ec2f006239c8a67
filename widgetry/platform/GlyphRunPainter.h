#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

class wxDC;

// Draws characters, each at a place of its own, exactly as drawing each alone with DrawText at
// that place would: every character is shaped alone, as a layout of it alone would shape it,
// and its shape is kept from one paint to the next; the characters of one font then go out in
// one call. Making and shaping a layout for every character was most of the cost of a paint.
class GlyphRunPainter
{
public:
    struct Placed
    {
        wxUniChar character;
        // The top-left corner DrawText would be given.
        int x = 0;
        int y = 0;
    };

    // Answers false, having drawn nothing, when the DC does not draw through cairo; the caller
    // then draws the characters itself.
    static bool Paint(wxDC& dc, const std::vector<Placed>& characters, const wxColour& colour);
};
