/*
 * Turns measured text widths into cuts, line breaks and short labels for list rows. The fitting
 * methods ask the measurer for the running width up to the end of each character and walk that
 * array, so they work in character counts and never measure piece by piece. No state is kept
 * between calls.
 */
#include "ListRowText.h"

#include "TextMeasurer.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr size_t TimeStampLength = 19;
constexpr size_t DateLength = 10;
constexpr size_t YearLength = 4;
constexpr int LargestBadgeCount = 99;
}

size_t ListRowText::FittingLength(const TextMeasurer& measurer, const wxString& text, int room)
{
    const std::vector<int> ends = measurer.GetPartialTextExtents(text);
    size_t kept = 0;
    while (kept < ends.size() && ends[kept] <= room)
        ++kept;
    return kept;
}

wxString ListRowText::MiddleCut(const TextMeasurer& measurer, const wxString& text, int room, const wxString& mark)
{
    const std::vector<int> ends = measurer.GetPartialTextExtents(text);
    if (ends.empty() || ends.back() <= room)
        return text;
    // With ten characters of 10 pixels, room 70 and a mark of 15, 55 pixels are left. The head may
    // take 27 and gets two characters (20), the tail may take 35 and gets the last three (30), 65
    // in all.
    const int left = room - measurer.GetTextExtent(mark).GetWidth();
    if (left < 0)
        return mark.Left(FittingLength(measurer, mark, room));
    size_t head = 0;
    while (head < ends.size() && ends[head] <= left / 2)
        ++head;
    const int headWidth = head == 0 ? 0 : ends[head - 1];
    // The tail is what lies after `tail`: the widths up to a character's end add up, so the
    // tail's width is the whole width less the width before it.
    size_t tail = head;
    while (tail < ends.size() && ends.back() - (tail == 0 ? 0 : ends[tail - 1]) > left - headWidth)
        ++tail;
    // A character that adds no width belongs to the cluster before it, so the tail start moves
    // past it.
    while (tail > 0 && tail < ends.size() && ends[tail] == ends[tail - 1])
        ++tail;
    return text.Left(head) + mark + text.Mid(tail);
}

size_t ListRowText::LengthBelow(const TextMeasurer& measurer, const wxString& text, int start, int limit)
{
    const std::vector<int> ends = measurer.GetPartialTextExtents(text);
    size_t kept = 0;
    // The limit itself is excluded here: from start 0 with 10-pixel characters, a limit of 30
    // keeps two, where FittingLength keeps three in a room of 30.
    while (kept < ends.size() && start + ends[kept] < limit)
        ++kept;
    return kept;
}

std::vector<ListTextLine> ListRowText::TitleLines(const TextMeasurer& measurer, const wxString& text,
                                                  int x, int lineStart, int limit, bool wrap, bool& cut)
{
    cut = false;
    if (!wrap)
    {
        const size_t kept = FittingLength(measurer, text, limit - x);
        cut = kept < text.length();
        return {{0, kept, x}};
    }
    const std::vector<int> ends = measurer.GetPartialTextExtents(text);
    std::vector<ListTextLine> lines{{0, 0, x}};
    int lineOffset = 0;
    for (size_t index = 0; index < ends.size(); ++index)
    {
        ListTextLine& line = lines.back();
        const int characterEnd = line.x + ends[index] - lineOffset;
        // A character alone on its line stays there even when it does not fit, and so do the
        // characters that continue its cluster (they take no width of their own).
        const bool continuesCluster = index > 0 && ends[index] == ends[index - 1];
        // With 10-pixel characters, x 30, lineStart 10 and limit 50, the first line takes two
        // characters and the next four. If not even the first character fits at x, the first line
        // stays empty and the text starts at lineStart.
        if (characterEnd > limit && !continuesCluster && (line.length > 0 || line.x != lineStart))
        {
            lineOffset = index == 0 ? 0 : ends[index - 1];
            lines.push_back({index, 1, lineStart});
            continue;
        }
        ++line.length;
    }
    return lines;
}

int ListRowText::PrefixWidth(const TextMeasurer& measurer, const wxString& text, size_t length)
{
    if (length == 0)
        return 0;
    const std::vector<int> ends = measurer.GetPartialTextExtents(text);
    if (ends.empty())
        return 0;
    // A length past the end of the text gives the whole width.
    return ends[std::min(length, ends.size()) - 1];
}

wxString ListRowText::BadgeText(int count, const wxString& overflow)
{
    if (count <= 0)
        return wxString();
    if (count > LargestBadgeCount)
        return overflow;
    return wxString::Format("%d", count);
}

wxString ListRowText::ShortTime(const wxString& stamp, const wxString& today)
{
    if (stamp.length() != TimeStampLength)
        return stamp;
    const wxString date = stamp.Left(DateLength);
    if (date == today)
        return stamp.Mid(11, 5);
    if (date.Left(YearLength) == today.Left(YearLength))
        return date.Mid(5, 5);
    return date;
}
