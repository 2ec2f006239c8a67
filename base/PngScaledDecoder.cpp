#include "PngScaledDecoder.h"

#include "PictureDownscaler.h"
#include "PictureLimits.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Ancillary chunks (text, profiles) are skipped beyond this size; a picture needs none of them.
constexpr png_alloc_size_t PngChunkBytesMax = 1024 * 1024;

struct PngSource
{
    const unsigned char* data;
    size_t length;
    size_t at;
};

void PngReadBytes(png_structp png, png_bytep target, size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->length - source->at)
        png_error(png, "truncated");
    std::memcpy(target, source->data + source->at, count);
    source->at += count;
}

void PngQuiet(png_structp, png_const_charp)
{
}

// libpng's own handler would print the error before it jumps.
void PngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Everything libpng may jump out of lives here; it holds nothing that needs a destructor.
struct PngReading
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int interlace = PNG_INTERLACE_NONE;
};

bool PngReadHeader(PngReading& reading)
{
    if (setjmp(png_jmpbuf(reading.png)))
        return false;
    png_set_read_fn(reading.png, &reading.source, PngReadBytes);
    png_set_chunk_malloc_max(reading.png, PngChunkBytesMax);
    png_set_user_limits(reading.png, PNG_USER_WIDTH_MAX, PNG_USER_HEIGHT_MAX);
    png_read_info(reading.png, reading.info);
    int depth = 0;
    int colour = 0;
    png_get_IHDR(reading.png, reading.info, &reading.width, &reading.height, &depth, &colour, &reading.interlace,
                 nullptr, nullptr);
    if (static_cast<int64_t>(reading.width) * reading.height > PictureLimits::MaxPixels)
        return false;
    // Every layout arrives as 8-bit RGBA.
    png_set_expand(reading.png);
    png_set_strip_16(reading.png);
    png_set_gray_to_rgb(reading.png);
    png_set_add_alpha(reading.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(reading.png, reading.info);
    return png_get_rowbytes(reading.png, reading.info) == static_cast<size_t>(reading.width) * 4;
}

// The rows as stored: an interlaced picture comes in its seven passes of scattered pixels,
// which a small target places where they belong, so no pass needs the whole picture. A large
// target takes rows top to bottom: it gets the last pass alone, every second row whole, each
// standing for the row above it as well.
bool PngReadRows(PngReading& reading, unsigned char* row, PictureDownscaler& downscaler)
{
    if (setjmp(png_jmpbuf(reading.png)))
        return false;
    const bool interlaced = reading.interlace == PNG_INTERLACE_ADAM7;
    const int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    const int lastPass = PNG_INTERLACE_ADAM7_PASSES - 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(reading.height, pass) : reading.height;
        const png_uint_32 columns = interlaced ? PNG_PASS_COLS(reading.width, pass) : reading.width;
        if (rows == 0 || columns == 0)
            continue;
        const bool used = !interlaced || downscaler.InAnyOrder() || pass == lastPass;
        for (png_uint_32 r = 0; r < rows; ++r)
        {
            png_read_row(reading.png, row, nullptr);
            if (!used)
                continue;
            const int y = interlaced ? static_cast<int>(PNG_ROW_FROM_PASS_ROW(r, pass)) : static_cast<int>(r);
            const int firstX = interlaced ? static_cast<int>(PNG_COL_FROM_PASS_COL(0, pass)) : 0;
            const int stepX = interlaced ? (1 << PNG_PASS_COL_SHIFT(pass)) : 1;
            if (interlaced && !downscaler.InAnyOrder())
                downscaler.AddRgba(y - 1, row, static_cast<int>(columns), firstX, stepX);
            downscaler.AddRgba(y, row, static_cast<int>(columns), firstX, stepX);
        }
    }
    return true;
}
}

wxImage PngScaledDecoder::Decode(const unsigned char* data, size_t length, const wxSize& bound)
{
    PngReading reading;
    reading.source = PngSource{data, length, 0};
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!reading.png)
        return wxImage();
    reading.info = png_create_info_struct(reading.png);
    std::unique_ptr<PngReading, void (*)(PngReading*)> release(
        &reading, [](PngReading* r) { png_destroy_read_struct(&r->png, r->info ? &r->info : nullptr, nullptr); });
    if (!reading.info || !PngReadHeader(reading))
        return wxImage();
    const wxSize source(static_cast<int>(reading.width), static_cast<int>(reading.height));
    PictureDownscaler downscaler(source, PictureDownscaler::Fit(source, bound));
    std::vector<unsigned char> row(static_cast<size_t>(reading.width) * 4);
    if (!PngReadRows(reading, row.data(), downscaler))
        return wxImage();
    return downscaler.Finish();
}
