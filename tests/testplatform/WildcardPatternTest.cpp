/*
 * Checks pattern against text from a table of cases, where the pattern has to cover the whole
 * text.
 */
#include <gtest/gtest.h>

#include "WildcardPattern.h"

TEST(WildcardPatternTest, StarMatchesAnyRunAndEverythingElseMatchesItself)
{
    struct Case
    {
        std::string pattern;
        std::string text;
        bool matches;
    };
    // In a*b*c against aXbYbZc the stars can take X and YbZ; without the final c no split works. A
    // ? or a dot has no special meaning.
    const Case cases[] = {
        {"<ack id=\"1*\"/>", "<ack id=\"1ABC\"/>", true},
        {"<ack id=\"1*\"/>", "<ack id=\"0ABC\"/>", false},
        {"*", "", true},
        {"", "x", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*id=\"*\"*", "<presence id=\"0\"/>", true},
        {"<message?", "<message?", true},
        {"a.c", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.text), c.matches) << c.pattern << " / " << c.text;
}
