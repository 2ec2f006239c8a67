/*
 * Checks BoundedPicture::DecodeScaled for size, colours, memory use and damaged input, on pictures
 * built in memory. The writers draw one shared pattern as PNG, JPEG or GIF, and the first test
 * compares the scaled decode with a whole decode shrunk afterwards. The other two run the decode
 * inside WatchAllocations, whose allocator hook records the largest block and the peak total in
 * shared atomics. They are skipped where no sanitizer provides the hooks.
 */
#include "BoundedPicture.h"
#include "PictureDownscaler.h"
#include "PictureLimits.h"
#include "TestGif.h"
#include "TestPng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// The sanitizers' allocator tells every allocation's size; the test build runs under one.
extern "C" {
// Weak, so the test still links without a sanitizer; the address is then null, which the tests
// check before they watch anything.
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t), void (*)(const volatile void*))
    __attribute__((weak));
size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
}

namespace
{
std::atomic<size_t> largestAllocation{0};
std::atomic<size_t> peakAllocated{0};
std::atomic<bool> watching{false};

// Runs inside the allocator on whichever thread allocates, so it must neither allocate nor take a
// lock that an allocating thread could hold.
void NoteAllocation(const volatile void*, size_t size)
{
    if (!watching)
        return;
    size_t seen = largestAllocation;
    // A failed exchange loads the current value into seen, so the loop ends when the size is
    // stored or a larger one is there. With seen 100 and size 300, another thread storing 500
    // makes the exchange fail, seen becomes 500 and the loop stops.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size))
    {
    }
    const size_t now = __sanitizer_get_current_allocated_bytes();
    size_t peak = peakAllocated;
    while (now > peak && !peakAllocated.compare_exchange_weak(peak, now))
    {
    }
}

// The hooks are installed as a pair, but a peak can only rise on an allocation, so a free needs no
// work.
void NoteFree(const volatile void*)
{
}

struct AllocationWatch
{
    size_t largest = 0;
    size_t peakAbove = 0;
};

AllocationWatch WatchAllocations(const std::function<void()>& run)
{
    // Static, so the hooks are installed once however often this function runs. Installing answers
    // 0 on failure.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
    EXPECT_TRUE(installed);
    const size_t before = __sanitizer_get_current_allocated_bytes();
    largestAllocation = 0;
    // Starting the peak at the present total means the subtraction at the end can't go below zero,
    // even if run allocates nothing. Both counters are reset before watching is switched on, or
    // early allocations would be lost.
    peakAllocated = before;
    watching = true;
    run();
    watching = false;
    return AllocationWatch{largestAllocation, peakAllocated - before};
}

wxMemoryBuffer BufferOf(const std::string& bytes)
{
    wxMemoryBuffer buffer;
    buffer.AppendData(bytes.data(), bytes.size());
    return buffer;
}

// A colourful picture: quadrants of four colours with a gradient, half transparent on the right
// when asked, so that a wrong row, column or channel shows in the average.
void PatternPixel(int x, int y, int width, int height, bool alpha, unsigned char* rgba)
{
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    rgba[0] = right ? 230 : 20;
    rgba[1] = bottom ? 200 : 40;
    // Runs from 0 at the left edge to 255 at the right: for a width of 900, x = 450 gives 255 *
    // 450 / 899 = 127. The max avoids a division by zero for a picture one pixel wide.
    rgba[2] = static_cast<unsigned char>(255 * x / std::max(1, width - 1));
    rgba[3] = alpha && right ? 128 : 255;
}

std::string WritePng(int width, int height, bool alpha, bool interlaced)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands the callback each piece of output, and png_get_io_ptr gives back the &out
    // passed here. The last argument is the flush function, which a string doesn't need.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> image(static_cast<size_t>(width) * height * channels);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
    {
        rows[y] = &image[static_cast<size_t>(y) * width * channels];
        for (int x = 0; x < width; ++x)
        {
            unsigned char rgba[4];
            PatternPixel(x, y, width, height, alpha, rgba);
            // Without alpha, channels is 3 and the fourth byte is left out.
            std::copy(rgba, rgba + channels, rows[y] + x * channels);
        }
    }
    // Takes all rows at once because Adam7 goes over the picture in seven passes, so the image
    // must be complete before the first byte is written.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG written a row at a time, so that a large one costs the test little memory.
std::string WriteJpeg(int width, int height, bool progressive, bool grey = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error manager ends the process on a fatal error, so the calls below have no
    // failure to check.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and replaces it as it grows. The pointer and size are final
    // only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Has to come after jpeg_set_defaults, which would reset the scan script, and before
    // compression starts.
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * info.input_components);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height)
    {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x)
        {
            unsigned char rgba[4];
            PatternPixel(x, y, width, height, false, rgba);
            // Grey takes the pattern's red channel: 20 on the left half, 230 on the right.
            if (grey)
                row[x] = rgba[0];
            else
                std::copy(rgba, rgba + 3, &row[static_cast<size_t>(x) * 3]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// A GIF in the toolkit's own coding (a real LZW stream whose codes grow to twelve bits), with
// the pattern's blue cut to 32 steps so that its colours fit a palette.
std::string WriteGif(int width, int height)
{
    // Two reds, two greens and 32 blues make 128 colours, within the 256 a GIF palette can hold.
    std::vector<unsigned char> red, green, blue;
    for (unsigned char r : {20, 230})
        for (unsigned char g : {40, 200})
            for (int b = 0; b < 32; ++b)
            {
                red.push_back(r);
                green.push_back(g);
                blue.push_back(static_cast<unsigned char>(b * 8));
            }
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            unsigned char rgba[4];
            PatternPixel(x, y, width, height, false, rgba);
            // Rounds blue down to a multiple of 8, so that each pixel has an exact palette entry:
            // 100 becomes 96, the entry for b = 12, and 255 becomes 248, the last one.
            image.SetRGB(x, y, rgba[0], rgba[1], static_cast<unsigned char>(rgba[2] / 8 * 8));
        }
    image.SetPalette(wxPalette(static_cast<int>(red.size()), red.data(), green.data(), blue.data()));
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_GIF));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The PNG with another size in its header (and the header's check made again).
std::string WithPngSize(const std::string& png, uint32_t width, uint32_t height)
{
    // A PNG starts with 8 signature bytes, then the IHDR chunk: 4 bytes of length, 4 of type, 13
    // of data from offset 16, and a 4-byte check that ends at offset 33.
    std::string header = png.substr(16, 13);
    // Writes width, then height, high byte first, as PNG stores them: 40000 is 0x9C40 and becomes
    // 00 00 9C 40. The other five header bytes stay as they were.
    for (int side = 0; side < 2; ++side)
        for (int at = 0; at < 4; ++at)
            header[side * 4 + at] = static_cast<char>(((side ? height : width) >> (24 - 8 * at)) & 0xFF);
    return png.substr(0, 8) + TestPngChunk("IHDR", header) + png.substr(33);
}

// The mean difference per channel between the scaled decode and the whole decode scaled by the
// toolkit's box average.
double MeanDifference(const wxImage& scaled, wxImage whole)
{
    // whole is the function's own copy, so the caller's image keeps its size. Once both sizes
    // agree, the bytes can be compared one to one. GetData holds only RGB, so alpha plays no part
    // in the mean.
    whole.Rescale(scaled.GetWidth(), scaled.GetHeight(), wxIMAGE_QUALITY_BOX_AVERAGE);
    double sum = 0;
    const size_t values = static_cast<size_t>(scaled.GetWidth()) * scaled.GetHeight() * 3;
    for (size_t at = 0; at < values; ++at)
        sum += std::abs(int(scaled.GetData()[at]) - int(whole.GetData()[at]));
    return sum / values;
}
} // namespace

TEST(BoundedPictureScaledTest, EachFormatComesOutFittedWithTheColoursOfTheWholePicture)
{
    wxInitAllImageHandlers();
    const TestGifColour palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    TestGifFrame interlacedFrame{0, 0, 40, 30, 0, 0, -1, std::vector<uint8_t>(40 * 30)};
    // Each row has a single colour, its number modulo 4, so rows put back in the wrong order would
    // change the colours.
    for (size_t at = 0; at < interlacedFrame.pixels.size(); ++at)
        interlacedFrame.pixels[at] = static_cast<uint8_t>((at / 40) % 4);
    std::string interlacedGif = MakeTestGif(40, 30, palette, {interlacedFrame});
    // The frame's flags byte: the same rows read as four interlaced passes.
    const size_t descriptor = interlacedGif.find('\x2C');
    // The descriptor is the 0x2C byte, four two-byte fields for position and size, then the flags
    // at offset 9, where 0x40 means interlaced. The search takes the first 0x2C, so neither the
    // picture size nor the palette may contain that value.
    interlacedGif[descriptor + 9] = '\x40';
    struct Case
    {
        const char* what;
        std::string bytes;
        wxSize bound;
        wxSize expected;
    };
    // The tighter side sets the scale and fractions are cut off: 640 x 1280 is limited by height,
    // giving 640 * 200 / 1280 = 100, while 901 x 333 is limited by width, giving 333 * 300 / 901 =
    // 110.8, so 110. A picture within the bound isn't enlarged.
    const Case cases[] = {
        {"an RGB PNG", WritePng(900, 600, false, false), wxSize(300, 200), wxSize(300, 200)},
        {"a translucent PNG", WritePng(640, 1280, true, false), wxSize(300, 200), wxSize(100, 200)},
        {"an interlaced PNG", WritePng(901, 333, true, true), wxSize(300, 200), wxSize(300, 110)},
        {"a PNG smaller than the bound", WritePng(120, 80, false, true), wxSize(300, 200), wxSize(120, 80)},
        {"a baseline JPEG", WriteJpeg(1600, 1200, false), wxSize(300, 200), wxSize(266, 200)},
        {"a progressive JPEG", WriteJpeg(1000, 3000, true), wxSize(300, 200), wxSize(66, 200)},
        {"a grey JPEG", WriteJpeg(700, 700, false, true), wxSize(300, 200), wxSize(200, 200)},
        {"a GIF", WriteGif(700, 350), wxSize(300, 200), wxSize(300, 150)},
        {"an interlaced GIF", interlacedGif, wxSize(20, 20), wxSize(20, 15)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxMemoryBuffer bytes = BufferOf(c.bytes);
        const wxImage scaled = BoundedPicture::DecodeScaled(bytes, c.bound);
        // Stops the test here, since an image that failed to decode has no pixels to compare.
        ASSERT_TRUE(scaled.IsOk());
        EXPECT_EQ(scaled.GetSize(), c.expected);
        // Scaling while decoding rounds differently from scaling afterwards, so a mean of up to 4
        // steps out of 255 is allowed. A swapped channel or shifted quadrant would go far beyond
        // that.
        EXPECT_LT(MeanDifference(scaled, BoundedPicture::DecodeStill(bytes)), 4.0);
    }
}

TEST(BoundedPictureScaledTest, APictureOfManyMegapixelsIsNeverHeldAtItsOwnSize)
{
    if (!__sanitizer_install_malloc_and_free_hooks)
        GTEST_SKIP() << "needs a sanitizer's allocator to watch allocations";
    // The whole decode a BMP falls back to uses the toolkit's handlers.
    wxInitAllImageHandlers();
    const TestGifColour palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    // Every row red, written with a clear code before each pixel.
    TestGifFrame wide{0, 0, 4000, 4000, 0, 0, -1, std::vector<uint8_t>(4000 * 4000, 1)};
    struct Case
    {
        const char* what;
        std::string bytes;
        wxSize expected;
    };
    // The expected sizes depend on PictureLimits: 266 x 200 from 4,000 x 3,000 means a shown
    // height of 200, so a change to the limits needs new numbers here. The interlaced PNG is the
    // hardest to shrink on the way, as its pixels arrive spread over seven passes.
    const Case cases[] = {
        {"a 7,000 x 7,000 PNG", MakeTestPng(7000, 7000), wxSize(200, 200)},
        {"a 4,000 x 3,000 interlaced PNG", WritePng(4000, 3000, true, true), wxSize(266, 200)},
        {"a 7,000 x 7,000 JPEG", WriteJpeg(7000, 7000, false), wxSize(200, 200)},
        {"a 4,000 x 4,000 GIF", MakeTestGif(4000, 4000, palette, {wide}), wxSize(200, 200)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Filled before the watch starts, so the compressed bytes don't count towards the peak.
        const wxMemoryBuffer bytes = BufferOf(c.bytes);
        wxImage scaled;
        const AllocationWatch watch = WatchAllocations(
            [&] { scaled = BoundedPicture::DecodeScaled(bytes, wxSize(PictureLimits::ShownMaxWidth, PictureLimits::ShownMaxHeight)); });
        EXPECT_EQ(scaled.GetSize(), c.expected);
        // The whole picture would take 16 to 56 million bytes in one block, a byte per pixel at
        // the least; a row, the decoder's tables and the small picture take a few.
        EXPECT_LT(watch.largest, 4u * 1024 * 1024);
        // The largest block alone would miss a picture held in many pieces, such as 7,000 rows of
        // 21,000 bytes, 147 million together; the peak catches that.
        EXPECT_LT(watch.peakAbove, 8u * 1024 * 1024);
    }
}

TEST(BoundedPictureScaledTest, HostilePicturesDecodeToNothingOrToWhatTheyHoldWithinTheBound)
{
    if (!__sanitizer_install_malloc_and_free_hooks)
        GTEST_SKIP() << "needs a sanitizer's allocator to watch allocations";
    wxInitAllImageHandlers();
    const std::string png = WritePng(600, 400, false, false);
    std::string badCrc = png;
    // Flips bits 16 bytes into the chunk's data, past the four letters of its type. Length, type
    // and stored check stay the same, so only the check can no longer match.
    badCrc[png.find("IDAT") + 20] ^= 0x55;
    // A text chunk of 8 MB in front of the picture: a decoder that keeps chunks keeps it.
    const std::string bigText = std::string(png.substr(0, 33)) +
                                TestPngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(8 << 20, 'x')) +
                                png.substr(33);
    // From the middle on, the bytes become all ones, which spoils both the codes and the lengths
    // of the data blocks. The last two bytes, the end of the data and of the file, are kept. The
    // first half is intact, so a picture is still expected.
    std::string gifCodesPastTheTable = WriteGif(64, 64);
    for (size_t at = gifCodesPastTheTable.size() / 2; at + 2 < gifCodesPastTheTable.size(); ++at)
        gifCodesPastTheTable[at] = '\xFF';
    struct Case
    {
        const char* what;
        std::string bytes;
        bool decodes;
    };
    // The oversized PNG has a correct header check, so it has to be refused for its size of 1.2
    // billion pixels. The BMP is little more than headers: 14 bytes of file header, then 0x28 for
    // a 40-byte info header and 0x2710, low byte first, for 10,000 pixels each way. Its strings
    // are given explicit lengths because a plain literal would end at the first zero.
    const Case cases[] = {
        {"a PNG declaring 40,000 x 30,000", WithPngSize(png, 40000, 30000), false},
        {"a PNG cut in half", png.substr(0, png.size() / 2), false},
        {"a PNG whose data fails its check", badCrc, false},
        {"a PNG with an 8 MB text chunk", bigText, true},
        {"a progressive JPEG of 7,000 x 7,000, whose coefficients alone take 150 MB",
         WriteJpeg(7000, 7000, true), false},
        // The decoder fills what is missing with grey, as it does for any cut file.
        {"a JPEG cut after its first rows", WriteJpeg(600, 400, false).substr(0, 1500), true},
        {"a GIF whose codes run past the table", gifCodesPastTheTable, true},
        {"a GIF cut after its header", WriteGif(64, 64).substr(0, 40), false},
        {"a BMP above the whole-decode bound", std::string("BM", 2) + std::string(12, '\0') +
                                                     std::string("\x28\0\0\0\x10\x27\0\0\x10\x27\0\0", 12) +
                                                     std::string(30, '\0'),
         false},
        {"random bytes", std::string(4096, '\x37'), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxMemoryBuffer bytes = BufferOf(c.bytes);
        wxImage scaled;
        const AllocationWatch watch = WatchAllocations([&] { scaled = BoundedPicture::DecodeScaled(bytes, wxSize(300, 200)); });
        EXPECT_EQ(scaled.IsOk(), c.decodes);
        // Looser than in the test above, as damaged input and the 8 MB chunk may cost more. It is
        // still below the 150 MB of the progressive JPEG, so that one has to be refused before its
        // coefficients are held.
        EXPECT_LT(watch.peakAbove, 100u * 1024 * 1024);
        if (scaled.IsOk())
        {
            EXPECT_LE(scaled.GetWidth(), 300);
        }
    }
}
