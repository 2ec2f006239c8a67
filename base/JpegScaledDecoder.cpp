/*
 * Decodes a JPEG held in memory into a picture fitted to a bound, without ever storing it at full
 * size. Decode sets up the library state, JpegStartGuarded reads the header and chooses the
 * library's own reduction, and JpegReadRows turns each row into RGBA for a PictureDownscaler,
 * which averages the rest of the way. A library error jumps to the setjmp of the guarded function
 * then running, which answers false, and Decode returns an empty image.
 */
#include "JpegScaledDecoder.h"

#include "PictureDownscaler.h"
#include "PictureLimits.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

namespace
{
// The decoder's own memory: a progressive picture keeps every coefficient until its last
// scan, about two bytes per sample at full size. Beyond this the picture is refused.
constexpr long JpegWorkingBytesMax = 96L * 1024 * 1024;

struct JpegFailure
{
    // Must stay the first member: JpegFail casts the library's pointer to it back to the whole
    // struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// The library's own error_exit ends the process, and a replacement must not return to the library,
// hence the jump.
void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int)
{
}

// The largest reduction (1/1 to 1/8) that still leaves at least the target's size.
unsigned JpegScaleDenominator(const wxSize& source, const wxSize& target)
{
    // For 1000x800 and a target of 300x240, 8 gives 125 and 4 gives 250 across, both too narrow; 2
    // gives 500x400 and is taken.
    unsigned denominator = 8;
    while (denominator > 1 && (source.x / static_cast<int>(denominator) < target.x ||
                               source.y / static_cast<int>(denominator) < target.y))
        denominator /= 2;
    return denominator;
}

void JpegRowToRgba(const j_decompress_ptr info, const unsigned char* row, unsigned char* rgba)
{
    const JDIMENSION width = info->output_width;
    for (JDIMENSION x = 0; x < width; ++x, rgba += 4)
    {
        if (info->out_color_space == JCS_CMYK)
        {
            // Adobe writes CMYK inverted, which is what nearly every CMYK JPEG is.
            const unsigned k = row[x * 4 + 3];
            // With inverted values 255 means no ink, so a plain product does: 200 with k = 128
            // gives 200 * 128 / 255 = 100.
            rgba[0] = static_cast<unsigned char>(row[x * 4] * k / 255);
            rgba[1] = static_cast<unsigned char>(row[x * 4 + 1] * k / 255);
            rgba[2] = static_cast<unsigned char>(row[x * 4 + 2] * k / 255);
        }
        else
        {
            rgba[0] = row[x * 3];
            rgba[1] = row[x * 3 + 1];
            rgba[2] = row[x * 3 + 2];
        }
        rgba[3] = 255;
    }
}

// Everything the decoder may jump out of lives in `info` and `failure`; the buffers are made
// by the caller once the output size is known.
bool JpegStart(jpeg_decompress_struct& info, const unsigned char* data, size_t length, const wxSize& bound)
{
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    info.mem->max_memory_to_use = JpegWorkingBytesMax;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Checked before jpeg_start_decompress, which allocates the large working buffers.
    if (static_cast<int64_t>(info.image_width) * info.image_height > PictureLimits::MaxPixels)
        return false;
    const wxSize source(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    info.scale_num = 1;
    info.scale_denom = JpegScaleDenominator(source, PictureDownscaler::Fit(source, bound));
    // The library converts YCCK to CMYK but neither of them to RGB, so JpegRowToRgba does that
    // last step.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    return jpeg_start_decompress(&info) != 0;
}

bool JpegReadRows(jpeg_decompress_struct& info, JpegFailure& failure, unsigned char* row, unsigned char* rgba,
                  PictureDownscaler& downscaler)
{
    // Armed anew, since the frame of JpegStartGuarded is gone by now. A jump runs no destructors,
    // so the buffers belong to Decode.
    if (setjmp(failure.jump))
        return false;
    JSAMPROW rows[1] = {row};
    while (info.output_scanline < info.output_height)
    {
        // Taken before the read, which advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return false;
        JpegRowToRgba(&info, row, rgba);
        downscaler.AddRgba(y, rgba, static_cast<int>(info.output_width));
    }
    return true;
}

bool JpegStartGuarded(jpeg_decompress_struct& info, JpegFailure& failure, const unsigned char* data, size_t length,
                      const wxSize& bound)
{
    if (setjmp(failure.jump))
        return false;
    return JpegStart(info, data, length, bound);
}
}

wxImage JpegScaledDecoder::Decode(const unsigned char* data, size_t length, const wxSize& bound)
{
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    // The handlers must be in place before jpeg_create_decompress, which already reports through
    // them.
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFail;
    failure.manager.emit_message = JpegQuiet;
    jpeg_create_decompress(&info);
    wxImage picture;
    if (JpegStartGuarded(info, failure, data, length, bound))
    {
        // The size after the library's reduction; the downscaler's row and column maps must match
        // the rows it really gets.
        const wxSize decoded(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
        PictureDownscaler downscaler(decoded, PictureDownscaler::Fit(decoded, bound));
        std::vector<unsigned char> row(static_cast<size_t>(info.output_width) * info.output_components);
        std::vector<unsigned char> rgba(static_cast<size_t>(info.output_width) * 4);
        if (JpegReadRows(info, failure, row.data(), rgba.data(), downscaler))
            picture = downscaler.Finish();
    }
    // Reached after success and failure alike, and frees everything the library allocated, also
    // when a jump cut the work short.
    jpeg_destroy_decompress(&info);
    return picture;
}
