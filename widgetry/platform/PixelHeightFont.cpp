/*
 * Makes a font from a pixel height and, when the result misses that height, tries slightly larger
 * point sizes.
 */
#include "PixelHeightFont.h"

wxFont PixelHeightFont::Make(const wxString& face, int pixelHeight, wxFontWeight weight)
{
    wxFont font(wxFontInfo(wxSize(0, pixelHeight))
                    .Family(wxFONTFAMILY_DEFAULT)
                    .FaceName(face)
                    .Weight(weight)
                    .Encoding(wxFONTENCODING_DEFAULT));
    if (!font.IsOk() || font.GetPixelSize().GetHeight() == pixelHeight)
        return font;
    const double wholePoints = font.GetFractionalPointSize();
    // From 10 points this tries 10.1 to 10.9, stopping at the first exact height.
    for (int tenth = 1; tenth < 10; ++tenth)
    {
        wxFont finer = font;
        finer.SetFractionalPointSize(wholePoints + tenth / 10.0);
        const int height = finer.GetPixelSize().GetHeight();
        if (height == pixelHeight)
            return finer;
        // Larger sizes would only overshoot further, so the first font is returned.
        if (height > pixelHeight)
            break;
    }
    return font;
}
