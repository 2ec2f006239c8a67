#include "DcTextMeasurer.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

// With the pinned fonts a CJK line is taller than a Latin one, and partial extents add up to
// the whole text.
TEST(DcTextMeasurerTest, MeasuresWithTheFontOfTheDeviceContext)
{
    wxMemoryDC dc;
    dc.SetFont(wxFont(wxFontInfo(12).FaceName("Sans")));
    const DcTextMeasurer measurer(dc);

    const wxString text = wxString::FromUTF8("ab周c");
    const std::vector<int> partial = measurer.GetPartialTextExtents(text);
    ASSERT_EQ(partial.size(), text.length());
    for (size_t i = 1; i < partial.size(); ++i)
        EXPECT_GT(partial[i], partial[i - 1]);
    EXPECT_NEAR(partial.back(), measurer.GetTextExtent(text).GetWidth(), 1);
    EXPECT_GT(partial[2] - partial[1], partial[1] - partial[0]) << "the CJK glyph is wider";

    EXPECT_GE(measurer.GetLineHeight(), measurer.GetTextExtent("Ag").GetHeight());
    dc.SetFont(wxFont(wxFontInfo(24).FaceName("Sans")));
    EXPECT_GT(measurer.GetLineHeight(), 24) << "follows the font set later";
}
