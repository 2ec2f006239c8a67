#include "CachedTextMeasurer.h"

#include "TextExtentCache.h"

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
    const wxString conditions = measurer.MeasuringConditions();
    if (conditions.empty())
        return measurer.GetPartialTextExtents(text);
    return cache.PartialExtents(conditions, text, measurer);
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
