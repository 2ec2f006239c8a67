/*
 * Checks ShortenDisplayName against a table of names and their expected short forms.
 */
#include <gtest/gtest.h>

#include "mainbar/DisplayNameShortening.h"

namespace
{
TEST(DisplayNameShortening, FourteenCharactersStayWholeALongerNameKeepsSevenAtEachEnd)
{
    struct Case
    {
        const char* name;
        const char* shown;
    };
    // Length counts characters, not UTF-8 bytes: fourteen Chinese characters stay whole, and a
    // fifteenth costs the middle one, replaced by three dots.
    const Case cases[] = {
        {"", ""},
        {"abcdefghijklmn", "abcdefghijklmn"},
        {"abcdefghijklmno", "abcdefg...ijklmno"},
        {"一二三四五六七八九十甲乙丙丁", "一二三四五六七八九十甲乙丙丁"},
        {"一二三四五六七八九十甲乙丙丁戊", "一二三四五六七...九十甲乙丙丁戊"},
        {"匿名用户12345", "匿名用户12345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.shown), ShortenDisplayName(wxString::FromUTF8(c.name))) << c.name;
}
} // namespace
