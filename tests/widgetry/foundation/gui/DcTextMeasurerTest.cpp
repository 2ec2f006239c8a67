#include "DcTextMeasurer.h"

#include "ShapedTextLine.h"
#include "TextPieceCuts.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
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

// A buyer's long paragraph is shaped in bounded pieces: the toolkit walks back over what it
// shapes at once for every "." that ends no sentence, so a paragraph of web addresses shaped
// whole costs its length squared. The pieces' extents still rise through the whole text, and
// a long line's spans and extent agree with them.
TEST(DcTextMeasurerTest, ShapesALongParagraphInBoundedPieces)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(12).FaceName("Sans")));
    const DcTextMeasurer measurer(dc);
    wxString text;
    for (int i = 0; i < 3000; ++i)
        text += "http://shop.example/p ";

    const std::vector<int> extents = measurer.GetPartialTextExtents(text);
    const std::vector<TextSpan> spans = measurer.GetVisualSpans(text);
    const wxSize extent = measurer.GetTextExtent(text);

    ASSERT_GT(ShapedTextLine::LongestShapedLength(), 0u) << "the device shapes through cairo";
    EXPECT_LE(ShapedTextLine::LongestShapedLength(), TextPieceCuts::LongestPiece);
    ASSERT_EQ(extents.size(), text.length());
    EXPECT_TRUE(std::is_sorted(extents.begin(), extents.end()));
    EXPECT_GT(extents.back(), extents[text.length() / 2]);
    ASSERT_EQ(spans.size(), text.length() + 1);
    EXPECT_EQ(spans.back().caret, extents.back());
    EXPECT_NEAR(extent.GetWidth(), extents.back(), text.length() / TextPieceCuts::LongestPiece + 2);
    EXPECT_GT(extent.GetHeight(), 0);
}

// The shapes kept are bounded, and what goes when they are full is what went unused longest,
// one text at a time: dropping all of them at once held the loop for a third of a second, and
// the texts on screen were shaped again at the next paint.
TEST(DcTextMeasurerTest, ShapesInUseStayWhenTheKeptShapesOverflow)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(11).FaceName("Sans")));
    const DcTextMeasurer measurer(dc);
    const wxString inUse = wxString::FromUTF8("kept in use 周");
    const wxString oldest = wxString::FromUTF8("oldest, never used again 周");
    measurer.GetPartialTextExtents(oldest);
    measurer.GetPartialTextExtents(inUse);

    // More than the 400,000 characters the cache holds, each text its own; the text in use is
    // asked for between them.
    const wxString filler(wxUniChar('x'), TextPieceCuts::LongestPiece - 24);
    const size_t texts = 500000 / filler.length();
    for (size_t i = 0; i < texts; ++i)
    {
        ASSERT_GT(ShapedTextLine::CharactersShaped(), 0u) << "the device shapes through cairo";
        measurer.GetPartialTextExtents(wxString::Format("%zu ", i) + filler);
        const unsigned long long shaped = ShapedTextLine::CharactersShaped();
        measurer.GetPartialTextExtents(inUse);
        ASSERT_EQ(ShapedTextLine::CharactersShaped(), shaped) << "the text in use was shaped again after " << i;
    }
    const unsigned long long shaped = ShapedTextLine::CharactersShaped();
    measurer.GetPartialTextExtents(oldest);
    EXPECT_EQ(ShapedTextLine::CharactersShaped(), shaped + oldest.length()) << "the oldest text was dropped";
}
