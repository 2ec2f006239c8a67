#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstddef>

// A JPEG decoded into a picture fitted into a bound: the decoder scales while it transforms
// (to an eighth at most) and hands over one row at a time, which the downscaler averages.
class JpegScaledDecoder
{
public:
    // An empty image for bytes that are no JPEG, do not decode, exceed PictureLimits or would
    // need more working memory than a picture may take (a progressive file holds all of its
    // coefficients at once).
    static wxImage Decode(const unsigned char* data, size_t length, const wxSize& bound);
};
