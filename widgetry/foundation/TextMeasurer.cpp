/*
 * Default answers built on GetPartialTextExtents, which a measurer has to supply.
 */
#include "TextMeasurer.h"

void TextMeasurer::FillPartialTextExtents(const wxString& text, std::vector<int>& extents) const
{
    extents = GetPartialTextExtents(text);
}

// Extents 5, 12, 12, 20 give the spans 0-5, 5-12, 5-12 and 12-20, then an empty one at 20 for the
// last caret. Without extents a single span of zeros remains.
std::vector<TextSpan> TextMeasurer::GetVisualSpans(const wxString& line) const
{
    const std::vector<int> extents = GetPartialTextExtents(line);
    std::vector<TextSpan> spans;
    spans.reserve(extents.size() + 1);
    int left = 0;
    for (size_t i = 0; i < extents.size(); ++i)
    {
        // The characters after a cluster's first take no width and share its span.
        if (i > 0 && extents[i] == extents[i - 1])
        {
            spans.push_back(spans.back());
            continue;
        }
        spans.push_back(TextSpan{left, extents[i], left});
        left = extents[i];
    }
    spans.push_back(TextSpan{left, left, left});
    return spans;
}
