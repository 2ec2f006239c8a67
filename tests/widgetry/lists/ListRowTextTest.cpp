#include "FixedTextMeasurer.h"
#include "ListRowText.h"

#include <gtest/gtest.h>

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

TEST(ListRowTextTest, ASecondLineStopsBeforeItReachesItsLimit)
{
    const FixedTextMeasurer measurer;
    // Starting at 10 with the limit at 40: 10 + 24 < 40 but 10 + 30 reaches it.
    EXPECT_EQ(ListRowText::LengthBelow(measurer, "abcdef", 10, 40), 4u);
    EXPECT_EQ(ListRowText::LengthBelow(measurer, "abcdef", 10, 41), 5u);
    EXPECT_EQ(ListRowText::LengthBelow(measurer, "ab", 10, 100), 2u);
}

TEST(ListRowTextTest, BadgeTexts)
{
    struct Case
    {
        int count;
        const char* shown;
    };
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
