#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

class TextMeasurer;

// One line of a title laid out by ListRowText::TitleLines.
struct ListTextLine
{
    size_t start;
    size_t length;
    int x;
};

// The texts and cuts the list boxes draw in their rows. Widths come from a TextMeasurer, so
// the rules run without a display.
class ListRowText
{
public:
    // How many leading characters of `text` are drawn when it may take `room` pixels: a
    // character is kept while the width up to its end stays within the room. The cut mark
    // then starts where the first character that does not fit would have started.
    static size_t FittingLength(const TextMeasurer& measurer, const wxString& text, int room);

    // A name on one line in `room` pixels: whole when it fits, else its head and its tail
    // around `mark`, the tail taking at least half of what is left. Names that differ only at
    // their end (numbered buyers, "匿名用户0001", "匿名用户0002") stay apart. The tail never
    // starts inside a cluster; when not even the mark fits, what fits of the mark.
    static wxString MiddleCut(const TextMeasurer& measurer, const wxString& text, int room, const wxString& mark);

    // The second-line rule: a character is kept while `start` plus the width up to its end
    // stays below `limit`.
    static size_t LengthBelow(const TextMeasurer& measurer, const wxString& text, int start, int limit);

    // Lays a title out from `x` up to `limit`. Without wrapping it is one line, cut as by
    // FittingLength (`cut` tells); with wrapping, a character that would pass the limit starts
    // a new line at `lineStart`.
    static std::vector<ListTextLine> TitleLines(const TextMeasurer& measurer, const wxString& text,
                                                int x, int lineStart, int limit, bool wrap, bool& cut);

    // The width of the first `length` characters of `text`.
    static int PrefixWidth(const TextMeasurer& measurer, const wxString& text, size_t length);

    // Empty for no unread message, the count up to 99, `overflow` from 100 on.
    static wxString BadgeText(int count, const wxString& overflow);

    // A "%Y-%m-%d %H:%M:%S" stamp in its short form against today's date "YYYY-MM-DD": HH:MM
    // on the same day, MM-DD in the same year, else the date. Any other text stays as it is.
    static wxString ShortTime(const wxString& stamp, const wxString& today);
};
