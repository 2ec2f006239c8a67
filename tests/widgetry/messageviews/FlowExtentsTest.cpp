/*
 * Counts measurer calls to show that FlowExtents measures the lines that hold text and skips empty
 * ones, while the extents keep one entry per character and run on across line feeds.
 */
#include "FixedTextMeasurer.h"
#include "SingleLineText.h"

#include <gtest/gtest.h>

namespace
{
class FlowCountingMeasurer : public FixedTextMeasurer
{
public:
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        ++calls;
        return FixedTextMeasurer::GetPartialTextExtents(text);
    }

    mutable int calls = 0;
};

class FlowExtentsText : public SingleLineText
{
public:
    using SingleLineText::FlowExtents;
};
}

// A buyer's message of 100,000 line feeds measured each empty line on its own.
TEST(FlowExtentsTest, EmptyLinesAreNotMeasuredAndKeepTheirPlaceInTheFlow)
{
    FlowCountingMeasurer measurer;
    std::vector<int> extents;
    const wxString text = "ab" + wxString('\n', 100000) + "c";
    FlowExtentsText::FlowExtents(measurer, text, extents);
    // One call for "ab" and one for "c".
    EXPECT_EQ(measurer.calls, 2);
    ASSERT_EQ(extents.size(), text.length());
    EXPECT_EQ(extents[1], 2 * FixedTextMeasurer::CharWidth);
    // Index 100001 is the last line feed; it repeats the extent reached after "ab", and "c"
    // continues from there.
    EXPECT_EQ(extents[100001], 2 * FixedTextMeasurer::CharWidth);
    EXPECT_EQ(extents.back(), 3 * FixedTextMeasurer::CharWidth);
}
