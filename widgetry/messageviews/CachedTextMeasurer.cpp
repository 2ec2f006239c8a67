#include "CachedTextMeasurer.h"

#include "TextExtentCache.h"

#include <algorithm>

CachedTextMeasurer::CachedTextMeasurer(const TextMeasurer& measurer, TextExtentCache& cache)
    : measurer(measurer), cache(cache)
{
}

wxSize CachedTextMeasurer::GetTextExtent(const wxString& text) const
{
    return measurer.GetTextExtent(text);
}

namespace
{
// Paragraphs up to this length are measured whole, as the toolkit lays them out.
constexpr size_t MeasuredWholeLength = 1024;
// A piece of a longer one holds at least the first and at most the second number of
// characters; in between it ends where the characters before the cut hash to zero.
constexpr size_t ShortestMeasuredPiece = 256;
constexpr size_t LongestMeasuredPiece = 1024;
constexpr unsigned int MeasuredPieceCutDivisor = 64;

// How far a piece that reached its longest length looks back for a cut between clusters.
constexpr size_t LongestClusterSearch = 64;

bool IsCjkOrSpace(wxUniChar::value_type c)
{
    return c == ' ' || c == '\t' || (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60);
}

// Pieces are shaped apart, so a cut is made only where no ligature, joined form or sequence
// can span it: beside a space or a CJK character, neither of which joins its neighbours.
bool IsClusterSafeCut(const wxString& text, size_t at)
{
    return IsCjkOrSpace(text[at - 1].GetValue()) || IsCjkOrSpace(text[at].GetValue());
}

bool IsMeasuredPieceCut(const wxString& text, size_t at)
{
    if (!IsClusterSafeCut(text, at))
        return false;
    unsigned int hash = 0;
    for (size_t i = at - 4; i < at; ++i)
        hash = hash * 31u + static_cast<unsigned int>(text[i].GetValue());
    return hash % MeasuredPieceCutDivisor == 0;
}

size_t MeasuredPieceEnd(const wxString& text, size_t first)
{
    const size_t last = std::min(first + LongestMeasuredPiece, text.length());
    for (size_t at = first + ShortestMeasuredPiece; at < last; ++at)
        if (IsMeasuredPieceCut(text, at))
            return at;
    if (last == text.length())
        return last;
    for (size_t at = last; at > last - LongestClusterSearch; --at)
        if (IsClusterSafeCut(text, at))
            return at;
    return last;
}
}

std::vector<int> CachedTextMeasurer::GetPartialTextExtents(const wxString& text) const
{
    const wxString conditions = measurer.MeasuringConditions();
    if (conditions.empty())
        return measurer.GetPartialTextExtents(text);
    if (text.length() <= MeasuredWholeLength)
        return cache.PartialExtents(conditions, text, measurer);
    return PiecewiseExtents(conditions, text);
}

std::vector<int> CachedTextMeasurer::PiecewiseExtents(const wxString& conditions, const wxString& text) const
{
    std::vector<int> extents;
    extents.reserve(text.length());
    int offset = 0;
    for (size_t first = 0; first < text.length();)
    {
        const size_t end = MeasuredPieceEnd(text, first);
        for (const int extent : cache.PartialExtents(conditions, text.substr(first, end - first), measurer))
            extents.push_back(offset + extent);
        offset = extents.empty() ? 0 : extents.back();
        first = end;
    }
    return extents;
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
