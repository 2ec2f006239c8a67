#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstddef>

// A PNG decoded a row at a time into a picture fitted into a bound: the picture is never held
// at its own size, whatever size its header declares within PictureLimits.
class PngScaledDecoder
{
public:
    // An empty image for bytes that are no PNG, do not decode or exceed PictureLimits.
    static wxImage Decode(const unsigned char* data, size_t length, const wxSize& bound);
};
