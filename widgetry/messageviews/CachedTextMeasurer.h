#pragma once

#include "TextMeasurer.h"

class TextExtentCache;

// Measures like `measurer`, answering from `cache` what was measured before under the same
// conditions. A measurer that names no conditions is asked every time.
class CachedTextMeasurer : public TextMeasurer
{
public:
    CachedTextMeasurer(const TextMeasurer& measurer, TextExtentCache& cache);

    wxSize GetTextExtent(const wxString& text) const override;
    std::vector<int> GetPartialTextExtents(const wxString& text) const override;
    int GetLineHeight() const override;
    wxString MeasuringConditions() const override;

private:
    const TextMeasurer& measurer;
    TextExtentCache& cache;
};
