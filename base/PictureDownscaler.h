#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>
#include <vector>

// Averages a picture's rows into a smaller one as a decoder hands them over, so that a picture
// never exists at its own size: only one source row is held at a time. A small target takes
// rows in any order (an interlaced pass); a large one keeps sums for one target row only and
// takes rows top to bottom, which the decoders of interlaced pictures ask for (InAnyOrder).
// Each source pixel is added at most once.
class PictureDownscaler
{
public:
    // Targets up to this size keep a sum per pixel (36 bytes each) and take rows in any order.
    static constexpr int64_t AnyOrderPixelsMax = 1'000'000;

    // `source` is the decoded size, `target` the size to average into (each side at most the
    // source's and at least 1).
    PictureDownscaler(const wxSize& source, const wxSize& target);

    bool InAnyOrder() const { return anyOrder; }
    // Pixels of source row `y` in RGBA order: `count` pixels from column `firstX`, `stepX` apart.
    // Top to bottom only when not InAnyOrder; a row above the last one is then dropped.
    void AddRgba(int y, const unsigned char* rgba, int count, int firstX = 0, int stepX = 1);
    // The average of what was added; a target pixel that got nothing stays transparent.
    wxImage Finish();

    // `size` fitted into `bound` keeping its proportions, never enlarged; a side of `bound`
    // that is not positive does not bind.
    static wxSize Fit(const wxSize& size, const wxSize& bound);
    // `size` made no larger than `maxPixels`, keeping its proportions.
    static wxSize FitPixels(const wxSize& size, int64_t maxPixels);

private:
    void Accumulate(size_t at, const unsigned char* rgba);
    // Writes the sums of target row `row` (held at sum row `held`) into the picture.
    void WriteRow(int row, size_t held);
    void FlushHeldRow();

    wxSize source;
    wxSize target;
    bool anyOrder;
    // Target column and row of every source column and row.
    std::vector<int> columnOf;
    std::vector<int> rowOf;
    // Per target pixel (any order) or per pixel of the held target row: red, green and blue
    // weighted by alpha, alpha, and the pixel count.
    std::vector<uint64_t> sums;
    std::vector<uint32_t> counts;
    // Top to bottom: the target row being summed, -1 before the first.
    int heldRow = -1;
    int lastSourceRow = -1;
    wxImage picture;
    bool translucent = false;
};
