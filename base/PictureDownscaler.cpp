/*
 * Shrinks a picture by averaging source pixels into target cells. The constructor maps source
 * columns and rows to target ones, AddRgba adds pixels to the sums of their cells, and WriteRow
 * divides the sums into the image. A small target keeps sums for all its cells until Finish; a
 * large one keeps a single row, written out when a source row of another target row arrives, with
 * Finish writing the last.
 */
#include "PictureDownscaler.h"

#include <algorithm>
#include <cmath>

namespace
{
// From 5 to 2 the map is 0, 0, 0, 1, 1. As `to` is at most `from`, no target index is left out.
std::vector<int> DownscaleMap(int from, int to)
{
    std::vector<int> map(static_cast<size_t>(from));
    for (int index = 0; index < from; ++index)
        map[static_cast<size_t>(index)] = static_cast<int>(static_cast<int64_t>(index) * to / from);
    return map;
}
}

// `this->target` is the clamped member, not the parameter; it is declared before the members
// computed from it and so is ready for them.
PictureDownscaler::PictureDownscaler(const wxSize& source, const wxSize& target)
    : source(source),
      target(std::max(1, std::min(target.x, source.x)), std::max(1, std::min(target.y, source.y))),
      anyOrder(static_cast<int64_t>(this->target.x) * this->target.y <= AnyOrderPixelsMax),
      columnOf(DownscaleMap(source.x, this->target.x)),
      rowOf(DownscaleMap(source.y, this->target.y))
{
    const size_t held = anyOrder ? static_cast<size_t>(this->target.x) * this->target.y : this->target.x;
    sums.assign(held * 4, 0);
    counts.assign(held, 0);
    picture.Create(this->target.x, this->target.y, true);
    picture.SetAlpha();
}

void PictureDownscaler::Accumulate(size_t at, const unsigned char* rgba)
{
    const uint64_t alpha = rgba[3];
    uint64_t* sum = &sums[at * 4];
    // Weighted by alpha, so that the colour of transparent pixels does not bleed in.
    sum[0] += rgba[0] * alpha;
    sum[1] += rgba[1] * alpha;
    sum[2] += rgba[2] * alpha;
    sum[3] += alpha;
    ++counts[at];
    translucent = translucent || alpha != 255;
}

void PictureDownscaler::AddRgba(int y, const unsigned char* rgba, int count, int firstX, int stepX)
{
    if (y < 0 || y >= source.y)
        return;
    const int row = rowOf[static_cast<size_t>(y)];
    size_t rowStart = static_cast<size_t>(row) * target.x;
    if (!anyOrder)
    {
        // A target row already written has lost its sums, so going back would overwrite it with a
        // partial average.
        if (y <= lastSourceRow)
            return;
        lastSourceRow = y;
        if (row != heldRow)
            FlushHeldRow();
        heldRow = row;
        // The sums hold one row only, so every target row starts at 0.
        rowStart = 0;
    }
    int x = firstX;
    for (int index = 0; index < count && x < source.x; ++index, x += stepX, rgba += 4)
        Accumulate(rowStart + static_cast<size_t>(columnOf[static_cast<size_t>(x)]), rgba);
}

void PictureDownscaler::WriteRow(int row, size_t held)
{
    unsigned char* rgb = picture.GetData() + static_cast<size_t>(row) * target.x * 3;
    unsigned char* alpha = picture.GetAlpha() + static_cast<size_t>(row) * target.x;
    for (int x = 0; x < target.x; ++x)
    {
        const size_t at = held + static_cast<size_t>(x);
        const uint64_t* sum = &sums[at * 4];
        // Colour is divided by the summed alpha, alpha by the pixel count, both rounded. Opaque
        // red and fully transparent white give red 255, green 0 and alpha (255 + 1) / 2 = 128.
        const uint64_t weight = sum[3];
        for (int channel = 0; channel < 3; ++channel)
            rgb[x * 3 + channel] = weight ? static_cast<unsigned char>((sum[channel] + weight / 2) / weight) : 0;
        alpha[x] = counts[at] ? static_cast<unsigned char>((weight + counts[at] / 2) / counts[at]) : 0;
        // Pixels a cut-short picture never reached stay transparent.
        translucent = translucent || counts[at] == 0;
    }
}

void PictureDownscaler::FlushHeldRow()
{
    if (heldRow < 0)
        return;
    WriteRow(heldRow, 0);
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(counts.begin(), counts.end(), 0);
    // Makes a second flush do nothing.
    heldRow = -1;
}

wxImage PictureDownscaler::Finish()
{
    if (anyOrder)
    {
        for (int row = 0; row < target.y; ++row)
            WriteRow(row, static_cast<size_t>(row) * target.x);
    }
    else
    {
        // No later row comes to push out the last one.
        FlushHeldRow();
        // Rows never reached (a picture cut short) are transparent.
        translucent = translucent || lastSourceRow < source.y - 1;
    }
    // A picture whose pixels were all opaque and reached goes out without an alpha channel.
    if (!translucent)
        picture.ClearAlpha();
    return picture;
}

wxSize PictureDownscaler::Fit(const wxSize& size, const wxSize& bound)
{
    if ((bound.x <= 0 && bound.y <= 0) || size.x <= 0 || size.y <= 0)
        return size;
    const bool widthBinds = bound.x > 0 && size.x > bound.x;
    const bool heightBinds = bound.y > 0 && size.y > bound.y;
    if (!widthBinds && !heightBinds)
        return size;
    const double widthRatio = bound.x > 0 ? static_cast<double>(size.x) / bound.x : 0;
    const double heightRatio = bound.y > 0 ? static_cast<double>(size.y) / bound.y : 0;
    // The tighter side decides: 1200x400 into 300x200 has ratios 4 and 2, so 4 is used and gives
    // 300x100. An unbound side counts as 0 and never wins.
    const double ratio = std::max(widthRatio, heightRatio);
    return wxSize(std::max(1, static_cast<int>(size.x / ratio)), std::max(1, static_cast<int>(size.y / ratio)));
}

wxSize PictureDownscaler::FitPixels(const wxSize& size, int64_t maxPixels)
{
    const int64_t pixels = static_cast<int64_t>(size.x) * size.y;
    if (pixels <= maxPixels || pixels <= 0)
        return size;
    // The root, because the ratio applies to both sides: 4000x2000 held to 2,000,000 pixels gives
    // 0.5 and so 2000x1000.
    const double ratio = std::sqrt(static_cast<double>(maxPixels) / static_cast<double>(pixels));
    return wxSize(std::max(1, static_cast<int>(size.x * ratio)), std::max(1, static_cast<int>(size.y * ratio)));
}
