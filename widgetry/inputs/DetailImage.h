#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

// One placed image of a MultiLayerBitmapWindow: loaded from a file (kept as an image, made a
// bitmap at each paint) or handed over as a bitmap.
struct DetailImage
{
    // The alpha given with a file image; kept, never used for drawing.
    unsigned char alpha = 0;
    wxImage image;
    wxBitmap bitmap;
    wxPoint position;
    bool shown = false;
    bool drawBitmap = false;
};
