#pragma once

#include <wx/buffer.h>
#include <wx/image.h>

// Decodes a picture from outside the program (a buyer's download, a pasted file, a clipboard
// record) only within PictureLimits: the format and size come from the header first, and
// only the decoder of that format runs.
class BoundedPicture
{
public:
    // The picture, or the first frame of an animation; an empty image for an unknown format,
    // a size above PictureLimits::MaxPixels or bytes that do not decode.
    static wxImage DecodeStill(const wxMemoryBuffer& bytes);
    // The same picture fitted into `bound` (never enlarged), decoded a row at a time into the
    // smaller size: the picture is never held at its own size. A BMP, which has no such reader,
    // is decoded whole up to PictureLimits::MaxWholeDecodePixels and refused above.
    static wxImage DecodeScaled(const wxMemoryBuffer& bytes, const wxSize& bound);
    // The same with a bound on the number of pixels instead of the sides.
    static wxImage DecodeWithin(const wxMemoryBuffer& bytes, int64_t maxPixels);
    // A GIF of more than one frame, told from its block structure without decoding.
    static bool IsAnimatedGif(const wxMemoryBuffer& bytes);
};
