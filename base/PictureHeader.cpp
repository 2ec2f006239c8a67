/*
 * Finds a picture's format by its first bytes and reads the width and height its header states.
 * Read chooses a reader by signature; PNG, GIF and BMP keep the size at fixed offsets, while a
 * JPEG is walked segment by segment to its frame header. Each reader checks the length before it
 * touches the bytes, and HeaderOf has the last word on the numbers. Whatever fails ends in a
 * default PictureHeader, for which IsKnown is false.
 */
#include "PictureHeader.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Widened to unsigned first, as a top byte from 0x80 up would overflow an int when shifted by 24.
uint32_t HeaderBigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

int HeaderBigEndian16(const unsigned char* p)
{
    return (p[0] << 8) | p[1];
}

int HeaderLittleEndian16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

int32_t HeaderLittleEndian32(const unsigned char* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

// Takes 64 bits so that an unsigned PNG size above INT32_MAX arrives as it is and is refused
// rather than wrapping negative. Type and size are set together, so a known header has positive
// sides.
PictureHeader HeaderOf(wxBitmapType type, int64_t width, int64_t height)
{
    PictureHeader header;
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return header;
    header.type = type;
    header.size = wxSize(static_cast<int>(width), static_cast<int>(height));
    return header;
}

// Start-of-frame markers carry the size; C4, C8 and CC share their range but are tables.
bool IsJpegFrameMarker(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Restart markers (D0 to D7), start of image (D8) and 01 stand alone; the bytes after them must
// not be read as a length.
bool JpegMarkerHasNoLength(unsigned char marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}
}

PictureHeader PictureHeader::Read(const unsigned char* data, size_t length)
{
    if (length >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ReadPng(data, length);
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ReadJpeg(data, length);
    if (length >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return ReadGif(data, length);
    if (length >= 2 && data[0] == 'B' && data[1] == 'M')
        return ReadBmp(data, length);
    return PictureHeader();
}

PictureHeader PictureHeader::ReadPng(const unsigned char* data, size_t length)
{
    // The first chunk is IHDR: length, type, then width and height.
    if (length < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return PictureHeader();
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width starts at 16.
    return HeaderOf(wxBITMAP_TYPE_PNG, HeaderBigEndian32(data + 16), HeaderBigEndian32(data + 20));
}

PictureHeader PictureHeader::ReadJpeg(const unsigned char* data, size_t length)
{
    // Just past the FF D8 that Read has matched.
    size_t at = 2;
    while (at + 1 < length)
    {
        if (data[at] != 0xFF)
            return PictureHeader();
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        if (JpegMarkerHasNoLength(marker))
        {
            at += 2;
            continue;
        }
        if (at + 4 > length)
            return PictureHeader();
        const int segment = HeaderBigEndian16(data + at + 2);
        if (IsJpegFrameMarker(marker))
        {
            // Length (2), precision (1), height (2) and width (2) make 7 bytes, which after the
            // marker end at 9. Height comes before width.
            if (segment < 7 || at + 9 > length)
                return PictureHeader();
            return HeaderOf(wxBITMAP_TYPE_JPEG, HeaderBigEndian16(data + at + 7), HeaderBigEndian16(data + at + 5));
        }
        // Scan data before any frame header, or a segment shorter than its own length field.
        if (marker == 0xDA || segment < 2)
            return PictureHeader();
        // The length counts its own two bytes but not the marker: a segment of 16 at offset 2
        // leads to 20.
        at += 2 + static_cast<size_t>(segment);
    }
    return PictureHeader();
}

PictureHeader PictureHeader::ReadGif(const unsigned char* data, size_t length)
{
    if (length < 10)
        return PictureHeader();
    return HeaderOf(wxBITMAP_TYPE_GIF, HeaderLittleEndian16(data + 6), HeaderLittleEndian16(data + 8));
}

PictureHeader PictureHeader::ReadBmp(const unsigned char* data, size_t length)
{
    // 14 bytes of file header, 4 of header size and two 4-byte sides.
    if (length < 26)
        return PictureHeader();
    // The old OS/2 header holds 16-bit sizes; every later one 32-bit, a negative height
    // meaning rows from the top.
    if (HeaderLittleEndian32(data + 14) == 12)
        return HeaderOf(wxBITMAP_TYPE_BMP, HeaderLittleEndian16(data + 18), HeaderLittleEndian16(data + 20));
    // Made positive in 64 bits, where even the lowest 32-bit height fits; HeaderOf then refuses it
    // as too large.
    return HeaderOf(wxBITMAP_TYPE_BMP, HeaderLittleEndian32(data + 18),
                    std::llabs(static_cast<long long>(HeaderLittleEndian32(data + 22))));
}
