/*
 * Holds the program's own version against a table of stored ones, so a change of that version
 * means going through the expected answers again.
 */
#include <gtest/gtest.h>

#include "protocol/ShopdeskVersion.h"
#include "widgets/ReadmeDecision.h"

// In the "2.10.0" case the third character decides: "2" sorts after "1".
TEST(ReadmeDecision, ShownWhenThisVersionSortsAfterTheStoredOneAsText)
{
    const struct
    {
        const char* stored;
        bool shown;
    } cases[] = {
        {"", true},                     // first start
        {"2.2.0_20160630_RC", false},   // the same version in another case
        {"2.2.0_20160630_rc", false},
        {"2.10.0", true},               // text comparison: "2.2" sorts after "2.10"
        {"2.3.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadmeDecision::ShouldShow(ShopdeskVersion::Version(), c.stored), c.shown) << c.stored;
}
