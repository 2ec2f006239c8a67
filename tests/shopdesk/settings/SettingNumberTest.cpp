/*
 * Reads the number at the start of a text and ignores what follows it.
 */
#include <limits>

#include <gtest/gtest.h>

#include "settings/SettingNumber.h"

TEST(SettingNumberTest, LeadingNumberSkipsBlanksAndReadsZeroWithoutDigits)
{
    struct Case
    {
        const char* text;
        long number;
    };
    // A number too large for a long stops at the largest long instead of wrapping or giving zero.
    const Case cases[] = {
        {"4", 4}, {" 1", 1}, {"30分钟", 30}, {"", 0}, {"abc", 0}, {"0", 0}, {"-2", -2}, {"  60 ", 60},
        {"99999999999999999999999", std::numeric_limits<long>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingNumber::Leading(wxString::FromUTF8(c.text)), c.number) << c.text;
}
