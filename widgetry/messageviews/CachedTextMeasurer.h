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
    void FillPartialTextExtents(const wxString& text, std::vector<int>& extents) const override;
    std::vector<TextSpan> GetVisualSpans(const wxString& line) const override;
    int GetLineHeight() const override;
    wxString MeasuringConditions() const override;

private:
    // A long paragraph is measured in pieces cut where its own characters say, so that a change
    // inside it measures again only the pieces around it.
    const std::vector<int>& PiecewiseExtents(const wxString& conditions, const wxString& text) const;

    const TextMeasurer& measurer;
    TextExtentCache& cache;
};
