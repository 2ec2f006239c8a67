/*
 * Draws the disc with a hard edge: a pixel is opaque when its centre lies within the radius, fully
 * transparent otherwise.
 */
#include "GalleryPictures.h"

#include <wx/image.h>

wxBitmap GalleryPictures::Disc(int size, const wxColour& colour)
{
    wxImage image(size, size);
    image.InitAlpha();
    const double r = size / 2.0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
        {
            // For size 28, r is 14 and column 0 gives -13.5.
            const double dx = x + 0.5 - r;
            const double dy = y + 0.5 - r;
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, dx * dx + dy * dy <= r * r ? 255 : 0);
        }
    return wxBitmap(image);
}
