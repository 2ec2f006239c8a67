/*
 * Images in the message history are measured, replaced, selected and laid out here without a
 * visible window. Some tests ask a MessageItemBitmapPart directly for its size or selection, the
 * last one goes through a whole MessageItem. The fixture's measurer, dc and drawing arguments are
 * shared by the calls of a test, and a part or item is drawn before its rectangle, selection or
 * hit test is checked.
 */
#include "FixedTextMeasurer.h"
#include "MessageHistoryWindowDrawingArgs.h"
#include "MessageItem.h"
#include "MessageItemBitmapPart.h"

#include <gtest/gtest.h>

// Images need real bitmaps; the text still measures with the fixed metrics (6 x 12).
class HistoryImagesTest : public ::testing::Test
{
protected:
    HistoryImagesTest() : dc(measurer), window(dc, wxNullFont), item(dc) { window.visibleBottom = 1000; }

    // The order of these members matters: the constructor hands measurer to dc and dc to window
    // and item, and C++ builds members in the order they are declared.
    FixedTextMeasurer measurer;
    LayoutDc dc;
    MessageHistoryWindowDrawingArgs window;
    MessageItemDrawingArgs item;
};

TEST_F(HistoryImagesTest, ImageMeasuresFittedIntoTheWindowMaximum)
{
    window.bitmapMaxSize = wxSize(300, 200);
    // 1200 x 800 is scaled by a quarter to 300 x 200; the 120 x 80 thumbnail would have fitted as
    // it is.
    MessageItemBitmapPart big("big", wxBitmap(120, 80), wxBitmap(1200, 800));
    EXPECT_EQ(big.CalculateLines(dc, 10, 10, &item, &window), (LineExtents{{300, 200}}))
        << "the full picture decides, not the thumbnail, and the widths given do not count";
    // Without a full picture the first bitmap is measured, and one that already fits is not
    // enlarged.
    MessageItemBitmapPart small("small", wxBitmap(200, 100), wxNullBitmap);
    EXPECT_EQ(small.CalculateLines(dc, 10, 10, &item, &window), (LineExtents{{200, 100}}));
}

TEST_F(HistoryImagesTest, ReplaceBitmapMatchesTheExactSource)
{
    MessageItemBitmapPart image("Remote.png", wxBitmap(10, 10), wxNullBitmap);
    // The name differs only in case, so nothing is replaced and the size stays 10 x 10.
    image.ReplaceBitmap("remote.png", wxBitmap(50, 40), wxNullBitmap);
    EXPECT_EQ(image.CalculateLines(dc, 0, 0, &item, &window), (LineExtents{{10, 10}}));
    image.ReplaceBitmap("Remote.png", wxBitmap(50, 40), wxNullBitmap);
    EXPECT_EQ(image.CalculateLines(dc, 0, 0, &item, &window), (LineExtents{{50, 40}}));
}

TEST_F(HistoryImagesTest, BandSelectionOfAnImage)
{
    MessageItemBitmapPart image("p", wxBitmap(40, 30), wxNullBitmap);
    PartDrawContext ctx;
    ctx.dc = &dc;
    ctx.left = ctx.x = 100;
    ctx.top = 50;
    ctx.width = 200;
    image.Draw(ctx);
    ASSERT_EQ(image.GetDrawRect(), wxRect(100, 50, 40, 30));
    struct BandCase
    {
        wxPoint from, to;
        bool selected;
    };
    // The image covers x 100 to 139 and y 50 to 79. A band runs like a text selection, so what
    // counts is where it enters or leaves these rows.
    const BandCase cases[] = {
        {{0, 0}, {0, 100}, true},      // covers every row
        {{0, 0}, {500, 49}, false},    // ends above
        {{0, 0}, {90, 60}, false},     // starts above, ends inside left of the image
        {{0, 0}, {110, 60}, true},     // starts above, ends inside over the image
        {{150, 60}, {0, 100}, false},  // starts inside right of the image, ends below
        {{120, 60}, {0, 100}, true},   // starts inside over the image, ends below
        {{90, 55}, {99, 70}, false},   // within the rows, beside the image
    };
    for (const BandCase& c : cases)
    {
        EXPECT_EQ(image.Select(c.from, c.to, dc, wxNullFont), c.selected) << c.to.x << "," << c.to.y;
        EXPECT_EQ(image.HasSelectContent(), c.selected);
    }
}

TEST_F(HistoryImagesTest, ImagesInTheContentFlow)
{
    // Chat layout content width: 300 - 10 - 17 = 273.
    MessageItem afterFullLine(1, MessageItem::CHAT_MESSAGE, wxDateTime::Now(), 0, "buyer");
    // 45 characters of 6 pixels take 270 of the 273, which leaves 3, so the 30 pixel image opens a
    // second line, 20 high.
    afterFullLine.AppendText(wxString('x', 45), false);
    afterFullLine.AppendBitmap("p", wxBitmap(30, 20), wxNullBitmap);
    afterFullLine.CalculateHeight(dc, 300, window);
    EXPECT_EQ(afterFullLine.GetLineHeights(), (std::vector<int>{12, 20}));
    EXPECT_EQ(afterFullLine.GetLineWidths(), (std::vector<int>{270, 30}));

    // The maximum is raised above 350 so that the content width of 273 is what limits the image.
    window.bitmapMaxSize = wxSize(400, 400);
    MessageItem wide(2, MessageItem::CHAT_MESSAGE, wxDateTime::Now(), 0, "buyer");
    wide.AppendText("ab", false);
    wide.AppendBitmap("w", wxBitmap(350, 20), wxNullBitmap);
    wide.AppendText("cd", false);
    wide.CalculateHeight(dc, 300, window);
    EXPECT_EQ(wide.GetLineWidths(), (std::vector<int>{12, 273, 12}));
    EXPECT_EQ(wide.GetMaxLineWidth(), 273);

    wide.Draw(dc, 300, 0, window);
    int kind = 0;
    ASSERT_TRUE(wide.HitTest(wxPoint(wide.GetBoundingRect().x + 30, 5 + 12 + 5 + 6 + 12 + 5), &kind));
    EXPECT_EQ(kind, MessageItem::HIT_IMAGE);
    EXPECT_EQ(wide.GetHitBitmapSource(), "w");
}
