#pragma once

#include <wx/font.h>

// A font whose character cell is `pixelHeight` pixels high, as a Windows font made from a cell
// height. wxGTK turns a pixel size into a whole point size, so some heights (14 and 16 with
// the pinned fonts) come out a pixel short; fractional point sizes reach them.
class PixelHeightFont
{
public:
    static wxFont Make(const wxString& face, int pixelHeight, wxFontWeight weight);
};
