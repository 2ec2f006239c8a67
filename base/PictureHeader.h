#pragma once

#include <wx/gdicmn.h>
#include <wx/bitmap.h>

#include <cstddef>
#include <cstdint>

// Format and size of a picture as its header states them, read before anything is decoded.
// Only the formats that pictures reach the views in are known: PNG, JPEG and GIF files, and
// the BMP of the editor's image records. A GIF's size is its canvas, which every frame lies in.
class PictureHeader
{
public:
    static PictureHeader Read(const unsigned char* data, size_t length);

    bool IsKnown() const { return type != wxBITMAP_TYPE_INVALID; }
    int64_t Pixels() const { return static_cast<int64_t>(size.x) * size.y; }

    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    wxSize size;

private:
    static PictureHeader ReadPng(const unsigned char* data, size_t length);
    static PictureHeader ReadJpeg(const unsigned char* data, size_t length);
    static PictureHeader ReadGif(const unsigned char* data, size_t length);
    static PictureHeader ReadBmp(const unsigned char* data, size_t length);
};
