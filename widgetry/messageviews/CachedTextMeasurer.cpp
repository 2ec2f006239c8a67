#include "CachedTextMeasurer.h"

#include "TextExtentCache.h"
#include "TextPieceCuts.h"

CachedTextMeasurer::CachedTextMeasurer(const TextMeasurer& measurer, TextExtentCache& cache)
    : measurer(measurer), cache(cache)
{
}

wxSize CachedTextMeasurer::GetTextExtent(const wxString& text) const
{
    return measurer.GetTextExtent(text);
}

std::vector<int> CachedTextMeasurer::GetPartialTextExtents(const wxString& text) const
{
    std::vector<int> extents;
    FillPartialTextExtents(text, extents);
    return extents;
}

void CachedTextMeasurer::FillPartialTextExtents(const wxString& text, std::vector<int>& extents) const
{
    const wxString conditions = measurer.MeasuringConditions();
    if (conditions.empty())
        measurer.FillPartialTextExtents(text, extents);
    // Paragraphs up to a piece's length are measured whole, as the toolkit lays them out.
    else if (text.length() <= TextPieceCuts::LongestPiece)
        extents = cache.PartialExtents(conditions, text, measurer);
    else
    {
        const std::vector<int>& measured = PiecewiseExtents(conditions, text);
        // Room to grow: typing lengthens the text one character at a time, and fresh storage
        // for a long text at every key costs more than copying into it.
        if (extents.capacity() < measured.size())
            extents.reserve(measured.size() + measured.size() / 2);
        extents.assign(measured.begin(), measured.end());
    }
}

const std::vector<int>& CachedTextMeasurer::PiecewiseExtents(const wxString& conditions, const wxString& text) const
{
    return cache.LongParagraph(conditions).Measure(
        text, [&](const wxString& piece) { return cache.PartialExtents(conditions, piece, measurer); });
}

std::vector<TextSpan> CachedTextMeasurer::GetVisualSpans(const wxString& line) const
{
    const wxString conditions = measurer.MeasuringConditions();
    if (conditions.empty())
        return measurer.GetVisualSpans(line);
    return cache.VisualSpans(conditions, line, measurer);
}

int CachedTextMeasurer::GetLineHeight() const
{
    const wxString conditions = measurer.MeasuringConditions();
    if (conditions.empty())
        return measurer.GetLineHeight();
    return cache.LineHeight(conditions, measurer);
}

wxString CachedTextMeasurer::MeasuringConditions() const
{
    return measurer.MeasuringConditions();
}
