#pragma once

#include "PiecewiseMeasurement.h"
#include "TextMeasurer.h"

#include <unordered_map>
#include <vector>

// Text measurements kept from one layout of a content to the next, so that a change measures
// again only the text it touched: a typed character in a long text costs one paragraph, not
// all of them. Measuring text is the dear part of a layout. An entry left unused for a few
// layouts is dropped, so the cache holds about what the content holds.
class TextExtentCache
{
public:
    // `conditions` names what the answers depend on besides the text (device and font). The
    // answer stays valid until the next EndLayout.
    const std::vector<int>& PartialExtents(const wxString& conditions, const wxString& text,
                                           const TextMeasurer& measurer);
    const std::vector<TextSpan>& VisualSpans(const wxString& conditions, const wxString& line,
                                             const TextMeasurer& measurer);
    int LineHeight(const wxString& conditions, const TextMeasurer& measurer);
    // The pieces of the long paragraph last measured under `conditions`, to measure its next
    // version from.
    PiecewiseMeasurement& LongParagraph(const wxString& conditions);
    // Ends one layout: drops what the last few layouts did not use.
    void EndLayout();

private:
    struct Entry
    {
        std::vector<int> values;
        unsigned int lastLayout = 0;
    };
    using Entries = std::unordered_map<wxString, Entry>;
    Entry* Find(Entries& texts, const wxString& text);
    Entry& Store(Entries& texts, const wxString& text, std::vector<int> values);

    struct SpanEntry
    {
        std::vector<TextSpan> spans;
        unsigned int lastLayout = 0;
    };
    using SpanEntries = std::unordered_map<wxString, SpanEntry>;

    struct LongParagraphEntry
    {
        PiecewiseMeasurement pieces;
        unsigned int lastLayout = 0;
    };

    // By conditions, then by text.
    std::unordered_map<wxString, Entries> entries;
    std::unordered_map<wxString, SpanEntries> spanEntries;
    std::unordered_map<wxString, LongParagraphEntry> longParagraphs;
    unsigned int layout = 0;
};
