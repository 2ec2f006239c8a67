/*
 * Picture bytes are built by hand or by the test helpers, and the type and size read from them are
 * compared with what the bytes declare. Large sizes need no pixel data, because only the header
 * counts. Input that is cut short, unknown, empty or without a usable size must give the invalid
 * type and a default size.
 */
#include "PictureHeader.h"
#include "TestGif.h"
#include "TestPng.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string JpegWithFrameAfterApp0(int width, int height)
{
    std::string jpeg("\xFF\xD8", 2);
    // The length is passed explicitly, as the literal holds zero bytes and would otherwise end at
    // the first of them.
    jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    jpeg += std::string("\xFF\xFF", 2); // a fill byte before the next marker
    jpeg += std::string("\xFF\xC2\x00\x11\x08", 5);
    // JPEG stores the height before the width, each with its high byte first: 9000 is 0x2328 and
    // goes in as 23, 28.
    jpeg += static_cast<char>(height >> 8);
    jpeg += static_cast<char>(height & 0xFF);
    jpeg += static_cast<char>(width >> 8);
    jpeg += static_cast<char>(width & 0xFF);
    jpeg += std::string(12, '\x01');
    return jpeg;
}

std::string HeaderTestBmp(int headerSize, int width, int height)
{
    std::string bmp = "BM" + std::string(12, '\0');
    auto put32 = [&bmp](int value) {
        // BMP numbers have their low byte first. The value is made unsigned before shifting, so a
        // negative height keeps its bit pattern: -480 becomes 20 FE FF FF.
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    auto put16 = [&bmp](int value) {
        bmp += static_cast<char>(value & 0xFF);
        bmp += static_cast<char>((value >> 8) & 0xFF);
    };
    put32(headerSize);
    // The 12-byte header holds its sizes in 16 bits, the longer one in 32, so the reader must look
    // at the header size first.
    if (headerSize == 12)
    {
        put16(width);
        put16(height);
    }
    else
    {
        put32(width);
        put32(height);
    }
    bmp += std::string(16, '\0');
    return bmp;
}
}

TEST(PictureHeaderTest, SizesComeFromTheHeaderOfEachKnownFormat)
{
    const TestGifColour palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    struct Case
    {
        const char* what;
        std::string bytes;
        wxBitmapType type;
        wxSize size;
    };
    const std::string png = MakeTestPng(40000, 30000);
    // A negative BMP height means rows stored from the top, and the size read is still positive.
    // Twenty bytes of a PNG reach to the end of its width but not to its height, so no size may be
    // reported.
    const Case cases[] = {
        {"a PNG declaring 1.2 gigapixels", png, wxBITMAP_TYPE_PNG, wxSize(40000, 30000)},
        {"a JPEG whose frame follows other segments", JpegWithFrameAfterApp0(7000, 9000), wxBITMAP_TYPE_JPEG,
         wxSize(7000, 9000)},
        {"a GIF's canvas", MakeTestGif(300, 20, palette, {{0, 0, 1, 1, 0, 0, -1, {1}}}), wxBITMAP_TYPE_GIF,
         wxSize(300, 20)},
        {"a BMP", HeaderTestBmp(40, 640, 480), wxBITMAP_TYPE_BMP, wxSize(640, 480)},
        {"a BMP stored from the top", HeaderTestBmp(40, 640, -480), wxBITMAP_TYPE_BMP, wxSize(640, 480)},
        {"an OS/2 BMP", HeaderTestBmp(12, 64, 48), wxBITMAP_TYPE_BMP, wxSize(64, 48)},
        {"a PNG cut inside its header", png.substr(0, 20), wxBITMAP_TYPE_INVALID, wxSize()},
        {"a JPEG whose scan comes before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
         wxBITMAP_TYPE_INVALID, wxSize()},
        {"a JPEG frame of no width", JpegWithFrameAfterApp0(0, 10), wxBITMAP_TYPE_INVALID, wxSize()},
        {"a TIFF", std::string("II*\0\x08\0\0\0", 8), wxBITMAP_TYPE_INVALID, wxSize()},
        {"nothing", std::string(), wxBITMAP_TYPE_INVALID, wxSize()},
    };
    for (const Case& c : cases)
    {
        const PictureHeader header =
            PictureHeader::Read(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(header.type, c.type) << c.what;
        EXPECT_EQ(header.size, c.size) << c.what;
        // A header is known exactly when its type is valid, so callers can test either.
        EXPECT_EQ(header.IsKnown(), c.type != wxBITMAP_TYPE_INVALID) << c.what;
    }
    EXPECT_EQ(PictureHeader::Read(reinterpret_cast<const unsigned char*>(png.data()), png.size()).Pixels(),
              1200000000LL);
}
