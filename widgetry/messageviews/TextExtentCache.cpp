/*
 * Answers text measurements from maps keyed first by measuring conditions, then by text, and calls
 * the measurer only on a miss. Each lookup stamps its entry with the current layout number, and
 * EndLayout drops entries whose stamp has grown old, then advances the number. References handed
 * out survive later insertions, since an unordered_map never moves its elements, but not the
 * erasures in EndLayout.
 */
#include "TextExtentCache.h"

namespace
{
// The window (editor) lays out up to three times per change: twice to fit the scroll bar, once
// to paint, each possibly with another device.
constexpr unsigned int TextExtentCacheKeptLayouts = 4;

// Measured paragraphs never hold a line feed, so this key is no text's.
const wxString TextExtentCacheLineHeightKey = "\n";
}

TextExtentCache::Entry* TextExtentCache::Find(Entries& texts, const wxString& text)
{
    const auto found = texts.find(text);
    if (found == texts.end())
        return nullptr;
    found->second.lastLayout = layout;
    return &found->second;
}

TextExtentCache::Entry& TextExtentCache::Store(Entries& texts, const wxString& text, std::vector<int> values)
{
    Entry& entry = texts[text];
    entry.values = std::move(values);
    entry.lastLayout = layout;
    return entry;
}

const std::vector<int>& TextExtentCache::PartialExtents(const wxString& conditions, const wxString& text,
                                                 const TextMeasurer& measurer)
{
    Entries& texts = entries[conditions];
    if (const Entry* known = Find(texts, text))
        return known->values;
    // The measurer runs before Store makes the entry, so a throw there leaves no empty entry to be
    // taken for a known one.
    return Store(texts, text, measurer.GetPartialTextExtents(text)).values;
}

const std::vector<TextSpan>& TextExtentCache::VisualSpans(const wxString& conditions, const wxString& line,
                                                          const TextMeasurer& measurer)
{
    SpanEntry& entry = spanEntries[conditions][line];
    // Empty spans mean not yet measured, so a line that yields no spans is measured again at every
    // call.
    if (entry.spans.empty())
        entry.spans = measurer.GetVisualSpans(line);
    entry.lastLayout = layout;
    return entry.spans;
}

int TextExtentCache::LineHeight(const wxString& conditions, const TextMeasurer& measurer)
{
    Entries& texts = entries[conditions];
    if (const Entry* known = Find(texts, TextExtentCacheLineHeightKey))
        return known->values.front();
    return Store(texts, TextExtentCacheLineHeightKey, {measurer.GetLineHeight()}).values.front();
}

// The caller gets the stored pieces themselves to update; under new conditions they start
// default-constructed.
PiecewiseMeasurement& TextExtentCache::LongParagraph(const wxString& conditions)
{
    LongParagraphEntry& entry = longParagraphs[conditions];
    entry.lastLayout = layout;
    return entry.pieces;
}

void TextExtentCache::EndLayout()
{
    for (auto entry = longParagraphs.begin(); entry != longParagraphs.end();)
    {
        // An entry last used in layout 5 gives 3 at the end of layout 8 and stays, then 4 at the
        // end of layout 9 and goes. Unsigned subtraction keeps this right when the counter wraps.
        if (layout - entry->second.lastLayout >= TextExtentCacheKeptLayouts)
            entry = longParagraphs.erase(entry);
        else
            ++entry;
    }
    for (auto texts = entries.begin(); texts != entries.end();)
    {
        for (auto entry = texts->second.begin(); entry != texts->second.end();)
        {
            if (layout - entry->second.lastLayout >= TextExtentCacheKeptLayouts)
                entry = texts->second.erase(entry);
            else
                ++entry;
        }
        // Conditions without texts go too, or every font once used would keep an empty map.
        texts = texts->second.empty() ? entries.erase(texts) : std::next(texts);
    }
    for (auto lines = spanEntries.begin(); lines != spanEntries.end();)
    {
        for (auto entry = lines->second.begin(); entry != lines->second.end();)
        {
            if (layout - entry->second.lastLayout >= TextExtentCacheKeptLayouts)
                entry = lines->second.erase(entry);
            else
                ++entry;
        }
        lines = lines->second.empty() ? spanEntries.erase(lines) : std::next(lines);
    }
    ++layout;
}
