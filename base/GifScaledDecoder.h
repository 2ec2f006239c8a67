#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstddef>

// The first frame of a GIF, decoded a row at a time into a picture fitted into a bound, as
// the toolkit's decoder gives it (the frame's own size and pixels); the frame is never held
// at its own size.
class GifScaledDecoder
{
public:
    // An empty image for bytes that are no GIF or whose first frame exceeds PictureLimits or
    // the canvas. Data that ends early leaves the rest of the frame transparent.
    static wxImage Decode(const unsigned char* data, size_t length, const wxSize& bound);
};
