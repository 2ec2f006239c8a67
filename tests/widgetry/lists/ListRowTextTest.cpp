/*
 * Checks the text helpers behind list rows: cutting a text to a width, cutting it in the middle,
 * wrapping titles, and shortening badge counts and times. Widths come from a measurer with 6
 * pixels per character, so each expected cut can be worked out by hand. One test uses a measurer
 * in which an accent adds no width, to show that a cut does not separate it from its letter.
 */
#include "FixedTextMeasurer.h"
#include "ListRowText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(ListRowTextTest, TheCutKeepsWhatFitsAndMarksWhereTheNextCharacterWouldStart)
{
    // Each character is 6 pixels wide.
    struct Case
    {
        const char* text;
        int room;
        size_t kept;
        int markAt;
    };
    // A text exactly as wide as the room fits: 6 * 6 = 36 keeps all six characters, 35 only five.
    // The mark then starts at 5 * 6 = 30. Room for less than one character, or negative room,
    // keeps nothing.
    const Case cases[] = {
        {"abcdef", 36, 6, 36},
        {"abcdef", 35, 5, 30},
        {"abcdef", 30, 5, 30},
        {"abcdef", 5, 0, 0},
        {"abcdef", -3, 0, 0},
        {"", 10, 0, 0},
    };
    const FixedTextMeasurer measurer;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text + wxString::Format(" in %d", c.room));
        const size_t kept = ListRowText::FittingLength(measurer, c.text, c.room);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(ListRowText::PrefixWidth(measurer, c.text, kept), c.markAt);
    }
}

TEST(ListRowTextTest, ACutNameKeepsItsHeadAndTailAroundTheMarkWithinTheRoom)
{
    // Each character is 6 pixels wide, so the mark "..." takes 18.
    struct Case
    {
        const char* text;
        int room;
        const char* shown;
    };
    // The mark is paid for first and the rest is shared out. At 42 pixels, 42 - 18 = 24 leaves
    // four characters, two on each side; at 60, 42 pixels leave seven, three for the head and four
    // for the tail.
    const Case cases[] = {
        {"abcdef", 36, "abcdef"}, // fits whole: no mark
        {"abcdef", 35, "a...f"},
        {"abcdefgh", 42, "ab...gh"},
        {"anonymous0001", 60, "ano...0001"}, // the tail takes the larger half
        {"匿名用户0001", 42, "匿名...01"},
        {"匿名用户0002", 42, "匿名...02"}, // the rows of two anonymous buyers stay apart
        {"abcdef", 18, "..."}, // the mark alone
        {"abcdef", 17, ".."},  // not even the mark fits
        {"", 10, ""},
    };
    const FixedTextMeasurer measurer;
    for (const Case& c : cases)
    {
        const wxString text = wxString::FromUTF8(c.text);
        SCOPED_TRACE(text + wxString::Format(" in %d", c.room));
        const wxString shown = ListRowText::MiddleCut(measurer, text, c.room, "...");
        EXPECT_EQ(shown, wxString::FromUTF8(c.shown));
        EXPECT_LE(measurer.GetTextExtent(shown).GetWidth(), std::max(c.room, 0));
    }
}

namespace
{
// As FixedTextMeasurer, but a combining acute accent continues the cluster before it.
class ClusterTextMeasurer : public FixedTextMeasurer
{
public:
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> ends;
        int width = 0;
        for (const wxUniChar character : text)
        {
            if (character != wxUniChar(0x0301))
                width += CharWidth;
            // Pushed for the accent too, which keeps one entry per character. For "aaaa", "e" with
            // its accent and "12" the ends are 6, 12, 18, 24, 30, 30, 36, 42.
            ends.push_back(width);
        }
        return ends;
    }
};
} // namespace

TEST(ListRowTextTest, ACutNamesTailNeverStartsWithAMarkOfTheClusterBeforeIt)
{
    const ClusterTextMeasurer measurer;
    // "aaaa", "e" with its accent, "12": 42 pixels in 36; the tail may take 12 pixels, which
    // would start at the accent.
    const wxString text = wxString("aaaae") + wxUniChar(0x0301) + "12";
    // The mark leaves 36 - 18 = 18 pixels, 6 for the head and 12 for the tail. "12" measures 12
    // with or without the accent in front, so width alone cannot decide; the tail has to begin
    // after the accent.
    EXPECT_EQ(ListRowText::MiddleCut(measurer, text, 36, "..."), "a...12");
}

TEST(ListRowTextTest, ASecondLineStopsBeforeItReachesItsLimit)
{
    const FixedTextMeasurer measurer;
    // Starting at 10 with the limit at 40: 10 + 24 < 40 but 10 + 30 reaches it.
    EXPECT_EQ(ListRowText::LengthBelow(measurer, "abcdef", 10, 40), 4u);
    // One pixel more lets the fifth character in, as 10 + 30 = 40 is below 41.
    EXPECT_EQ(ListRowText::LengthBelow(measurer, "abcdef", 10, 41), 5u);
    // A text that ends before the limit is kept whole, so the answer is its length.
    EXPECT_EQ(ListRowText::LengthBelow(measurer, "ab", 10, 100), 2u);
}

TEST(ListRowTextTest, BadgeTexts)
{
    struct Case
    {
        int count;
        const char* shown;
    };
    // Counts below 1 show nothing, 99 is the last one shown as a number, and from 100 on the
    // caller's overflow text takes over.
    const Case cases[] = {{-2, ""}, {0, ""}, {1, "1"}, {99, "99"}, {100, "..."}, {12345, "..."}};
    for (const Case& c : cases)
        EXPECT_EQ(ListRowText::BadgeText(c.count, "..."), c.shown) << c.count;
    EXPECT_EQ(ListRowText::BadgeText(100, "99+"), "99+");
}

TEST(ListRowTextTest, ShortTimeTextsAgainstToday)
{
    struct Case
    {
        const char* stamp;
        const char* today;
        const char* shown;
    };
    // The same day shows the time, the same year month and day, another year the full date. A
    // stamp without seconds, or one that is no date, comes back unchanged.
    const Case cases[] = {
        {"2016-06-30 09:05:07", "2016-06-30", "09:05"},
        {"2016-06-30 09:05:07", "2016-01-02", "06-30"},
        {"2016-06-30 09:05:07", "2017-06-30", "2016-06-30"},
        {"2016-06-30 09:05", "2016-06-30", "2016-06-30 09:05"},
        {"yesterday", "2016-06-30", "yesterday"},
        {"", "2016-06-30", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListRowText::ShortTime(c.stamp, c.today), c.shown) << c.stamp << " on " << c.today;
}

TEST(ListRowTextTest, TitlesWrapToTheLineStartOrAreCut)
{
    struct Case
    {
        const char* what;
        const char* text;
        int x;
        int limit;
        bool wrap;
        std::vector<ListTextLine> lines;
        bool cut;
    };
    // Lines start at 5 after a wrap; each character is 6 pixels wide.
    const Case cases[] = {
        {"fits", "abc", 30, 60, true, {{0, 3, 30}}, false},
        {"wraps once", "abcdefghij", 30, 60, true, {{0, 5, 30}, {5, 5, 5}}, false},
        {"wraps twice", "abcdefghijklmnopqrstu", 30, 60, true, {{0, 5, 30}, {5, 9, 5}, {14, 7, 5}}, false},
        {"cut without wrapping", "abcdefghij", 30, 60, false, {{0, 5, 30}}, true},
        {"a first character that does not fit moves down", "ab", 30, 34, true, {{0, 0, 30}, {0, 2, 5}}, false},
        {"empty", "", 30, 60, true, {{0, 0, 30}}, false},
    };
    const FixedTextMeasurer measurer;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check fails if TitleLines leaves it
        // unwritten.
        bool cut = !c.cut;
        const std::vector<ListTextLine> lines = ListRowText::TitleLines(measurer, c.text, c.x, 5, c.limit, c.wrap, cut);
        EXPECT_EQ(cut, c.cut);
        // Stops here on a mismatch, because the loop below indexes both vectors with the same
        // counter.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
        {
            EXPECT_EQ(lines[i].start, c.lines[i].start) << i;
            EXPECT_EQ(lines[i].length, c.lines[i].length) << i;
            EXPECT_EQ(lines[i].x, c.lines[i].x) << i;
        }
    }
}
