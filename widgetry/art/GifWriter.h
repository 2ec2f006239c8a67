#pragma once

#include <wx/anidecod.h>
#include <wx/image.h>

#include <vector>

// Encodes frames with alpha as an animated GIF: every frame is mapped onto one fixed palette
// (the 6 x 6 x 6 colour cube and a key colour for the transparent pixels). The toolkit's
// quantizer is avoided on purpose: it crashed on one-colour frames and lost the key colour.
class GifWriter
{
public:
    static bool Encode(const wxImageArray& frames, int delayMs, std::vector<unsigned char>& bytes);

private:
    static wxImage MapToPalette(const wxImage& frame, const wxPalette& palette);
    static wxPalette FixedPalette();
};
