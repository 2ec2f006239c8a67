#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

// Stand-in pictures for the gallery's sample content (avatars, marks).
class GalleryPictures
{
public:
    // A filled disc of `colour` on a transparent square of `size` pixels.
    static wxBitmap Disc(int size, const wxColour& colour);
};
