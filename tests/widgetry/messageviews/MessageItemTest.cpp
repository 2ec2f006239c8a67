/*
 * Message entries are laid out, drawn, hit and copied with a text measurer whose characters all
 * have the same width, so expected pixels can be worked out by hand. The fixture ties measurer,
 * layout context and window settings together; a case changes the settings before it asks for a
 * layout. Tests of hits draw the entry first, because drawing fixes the places that later calls
 * look up.
 */
#include "FixedTextMeasurer.h"
#include "MessageItem.h"
#include "MessageItemTablePart.h"
#include "MessageItemTextPart.h"
#include "MessageItemWebAddressPart.h"

#include <gtest/gtest.h>
#include <wx/log.h>

// Margins, paddings, spacing and gaps are 5, the border 1, and the header 12 high (one line of
// the fixed measurer), unless a case says otherwise.
class MessageItemTest : public ::testing::Test
{
protected:
    static constexpr int H = FixedTextMeasurer::LineHeight;
    static constexpr int Width = 300;

    // The visible range reaches down to 1000, so an entry drawn at the top is not skipped unless a
    // case narrows the range.
    MessageItemTest() : dc(measurer), window(dc, wxNullFont) { window.visibleBottom = 1000; }

    MessageItem Chat(const wxString& name = "buyer")
    {
        return MessageItem(1, MessageItem::CHAT_MESSAGE, when, 0, name);
    }

    // The emoji pictures are not installed beside the tests.
    wxLogNull quietMissingPictures;
    // Members are built in the order they are declared: the layout context takes the measurer, and
    // the window settings take the context, so this order must stay.
    FixedTextMeasurer measurer;
    LayoutDc dc;
    MessageHistoryWindowDrawingArgs window;
    // This moment shows as "2008-08-14 14:58:07" in the texts expected below.
    const wxDateTime when = wxDateTime(14, wxDateTime::Aug, 2008, 14, 58, 7);
};

TEST_F(MessageItemTest, ChatMessageWithoutPartsHasOneEmptyLine)
{
    MessageItem item = Chat();
    // Chat layout: margins 10 + (gap 5 + border 1 + top padding 5) + header 12 + gap 5
    // + border 1 + bottom padding 5.
    EXPECT_EQ(item.CalculateHeight(dc, Width, window), 10 + 11 + H + 5 + 6);
    // The single line has no height, so the 44 pixels of the chat layout come from margins,
    // header, gaps, border and padding alone.
    EXPECT_EQ(item.GetLineHeights(), std::vector<int>{0});
    window.showType = 1;
    // This show type goes without the bubble's border and paddings and the gap above it: 10 + 12 +
    // 5 = 27.
    EXPECT_EQ(item.CalculateHeight(dc, Width, window), 10 + H + 5);
    window.showViewContext = true;
    // Showing the view context adds one more text line and its gap: 27 + 12 + 5 = 44.
    EXPECT_EQ(item.CalculateHeight(dc, Width, window), 10 + H + 5 + H + 5);
}

TEST_F(MessageItemTest, ContentLinesOfAChatMessage)
{
    // Content width in the chat layout: 300 - 10 - (2 + 5 + 5 + 5) = 273, 45 characters.
    struct FlowCase
    {
        std::vector<wxString> texts;
        std::vector<int> heights;
        std::vector<int> widths;
    };
    // A character is 6 wide. A trailing line feed opens a second line, empty but of full height.
    // Texts appended one after another share a line: "abc" and "def" make 36. Of 50 characters, 45
    // fill the first line (270) and 5 go to the next (30). The same break comes when 40 and 10
    // arrive as two texts, as the second begins where the first ended.
    const FlowCase cases[] = {
        {{"abc"}, {H}, {18}},
        {{"abc\n"}, {H, H}, {18, 0}},
        {{"abc", "def"}, {H}, {36}},
        {{wxString('x', 50)}, {H, H}, {270, 30}},
        {{wxString('x', 40), wxString('y', 10)}, {H, H}, {270, 30}},
    };
    for (const FlowCase& c : cases)
    {
        MessageItem item = Chat();
        for (const wxString& text : c.texts)
            item.AppendText(text, false);
        item.CalculateHeight(dc, Width, window);
        EXPECT_EQ(item.GetLineHeights(), c.heights) << c.texts[0];
        EXPECT_EQ(item.GetLineWidths(), c.widths) << c.texts[0];
    }
}

TEST_F(MessageItemTest, HistoryLineHeight)
{
    auto line = MessageItem::CreateHistoryLine(1, when);
    EXPECT_EQ(line->CalculateHeight(dc, Width, window), 10 + H * 1) << "the measured text";
    window.historyLineText.clear();
    // Without a text, a height of one pixel remains between the margins, 11 in all.
    EXPECT_EQ(line->CalculateHeight(dc, Width, window), 10 + 1);
    // A history line adds nothing to the text of a conversation, not even a line feed.
    EXPECT_EQ(line->GetAsText(true), "");
}

TEST_F(MessageItemTest, SystemMessageMarksTheAppendedTime)
{
    auto plain = MessageItem::CreateSystemMessage(1, "abc", when, false);
    EXPECT_EQ(plain->GetSystemText().GetText(), "abc");
    // No time was appended, so there is no position to mark.
    EXPECT_EQ(plain->GetSystemText().markFrom, -1);

    auto timed = MessageItem::CreateSystemMessage(1, "abc", when, true);
    EXPECT_EQ(timed->GetSystemText().GetText(), "abc  (2008-08-14 14:58:07)");
    // The mark is the index where the appended part begins, right after the three characters of
    // "abc", with its two spaces included.
    EXPECT_EQ(timed->GetSystemText().markFrom, 3);
    // A system message has no name, so its text begins with an empty line where a chat message has
    // the sender. Passing false leaves out the content but keeps the time and the closing line
    // feeds.
    EXPECT_EQ(timed->GetAsText(true), "\n2008-08-14 14:58:07\nabc  (2008-08-14 14:58:07)\n");
    EXPECT_EQ(timed->GetAsText(false), "\n2008-08-14 14:58:07\n\n");
}

TEST_F(MessageItemTest, SystemMessageHeightFollowsItsWrappedText)
{
    // Room for the text: 300 - 10 (paddings) - 10 (margins) = 280, 46 characters.
    auto item = MessageItem::CreateSystemMessage(1, wxString('x', 50), when, false);
    // The first line takes 46 characters and the second the other 4, so the height is 10 + 24 + 10
    // = 44.
    EXPECT_EQ(item->CalculateHeight(dc, Width, window), 10 + 2 * H + 10);
    EXPECT_EQ(item->GetLineHeights(), (std::vector<int>{H, H}));
}

TEST_F(MessageItemTest, HeaderTimeFollowsTheDateDisplayType)
{
    struct HeaderCase
    {
        int dateDisplayType;
        bool isMe;
        const char* time;
    };
    // Type 1 drops the date from the messages of others only; one's own message still shows it in
    // full.
    const HeaderCase cases[] = {
        {0, false, "2008-08-14 14:58:07"},
        {1, false, "14:58:07"},
        {1, true, "2008-08-14 14:58:07"},
    };
    for (const HeaderCase& c : cases)
    {
        window.dateDisplayType = c.dateDisplayType;
        MessageItem item = Chat();
        item.SetIsMe(c.isMe);
        item.AppendText("hi", false);
        item.Draw(dc, Width, 0, window);
        item.SelectTime();
        EXPECT_EQ(item.Copy(), c.time) << "only the time: no line feed";
        item.SelectName();
        // With the name selected as well, the copy joins name and time by one space, still without
        // a line feed.
        EXPECT_EQ(item.Copy(), wxString("buyer ") + c.time);
    }
}

TEST_F(MessageItemTest, CopyTexts)
{
    MessageItem item = Chat();
    item.AppendText("see ", false);
    item.AppendEmoji("9999");
    item.AppendWebAddress("link", "https://example.invalid/x");
    item.AppendBitmap("remote.png", wxNullBitmap, wxNullBitmap);
    // A link gives its title, not its address, and a picture gives its source in a token.
    EXPECT_EQ(item.GetAsText(true), "buyer\n2008-08-14 14:58:07\nsee [emo:9999]link[img:remote.png]\n")
        << "a code without image is shown as its token";
    item.SelectAll();
    // Selecting all covers the content, not the header, so name and time are missing here.
    EXPECT_EQ(item.Copy(), "see [emo:9999]link[img:remote.png]\n");
    // Copying as text drops the picture's token but keeps the emoji's, since that one is shown as
    // text.
    EXPECT_EQ(item.CopyAsText(), "see [emo:9999]link\n");
    item.Unselect();
    EXPECT_EQ(item.Copy(), "");
}

TEST_F(MessageItemTest, HitsNeedADrawnEntry)
{
    MessageItem item = Chat();
    item.AppendText("hello", false);
    int kind = -1;
    EXPECT_FALSE(item.HitTest(wxPoint(10, 10), &kind)) << "not drawn yet";

    item.Draw(dc, Width, 0, window);
    // The name begins at the margins, so (5, 5) is its first pixel.
    const wxRect name = wxRect(5, 5, 1, 1);
    EXPECT_TRUE(item.HitTest(name.GetPosition(), &kind));
    EXPECT_EQ(kind, MessageItem::HIT_NAME);
    EXPECT_FALSE(item.HitTest(wxPoint(10, 500), &kind));

    wxAnimation animation;
    // The list starts with one value, so finding it empty proves that the call cleared it and did
    // not just leave it alone.
    std::vector<int> delays{1};
    item.GetHitAnimation(animation, delays);
    EXPECT_TRUE(delays.empty()) << "no animated image was hit";
}

// The part hit inside nested tables answers for the entry; the table itself never does.
TEST_F(MessageItemTest, HitInsideNestedTablesReportsThePartFound)
{
    // The tables are built from the inside out: a link in a cell, its table in the cell of an
    // outer table, and that one in the entry.
    auto inner = std::make_shared<MessageItemTableTd>();
    inner->AppendWebAddress(std::make_shared<MessageItemWebAddressPart>("title", "https://example.invalid/p", true));
    auto innerRow = std::make_shared<MessageItemTableTr>();
    innerRow->AppendTd(inner);
    auto nested = std::make_shared<MessageItemTablePart>();
    nested->AppendTr(innerRow);
    auto cell = std::make_shared<MessageItemTableTd>();
    cell->AppendTable(nested);
    auto row = std::make_shared<MessageItemTableTr>();
    row->AppendTd(cell);
    auto table = std::make_shared<MessageItemTablePart>();
    table->AppendTr(row);

    MessageItem item = Chat();
    item.AppendTable(table);
    item.Draw(dc, Width, 0, window);
    // Content starts at margin 5 + border 1 + padding 5, below margin 5 + header 12 + two gaps.
    int kind = -1;
    // The link starts at x = 5 + 1 + 5 = 11 and y = 5 + 12 + 10 = 27; the point lies 3 pixels
    // inside it.
    ASSERT_TRUE(item.HitTest(wxPoint(11 + 3, 27 + 3), &kind));
    EXPECT_EQ(kind, MessageItem::HIT_LINK);
    // The address and the picture source belong to the part found by the last hit test. A link has
    // no picture, so its source is empty.
    EXPECT_EQ(item.GetHitUrl(), "https://example.invalid/p");
    EXPECT_EQ(item.GetHitBitmapSource(), "");
}

// A one-line link after a label in the same cell (an order number after "订单号：") starts where
// the label ends: drawn from the cell's left edge it covered the label.
TEST_F(MessageItemTest, AOneLineLinkAfterALabelInItsCellStartsWhereTheLabelEnds)
{
    auto cell = std::make_shared<MessageItemTableTd>();
    cell->AppendText(std::make_shared<MessageItemTextPart>("Order: ", false));
    // The test keeps its own pointer to the link, so that the link can be asked for hits apart
    // from the entry.
    auto link = std::make_shared<MessageItemWebAddressPart>("O-1", "https://example.invalid/o", true);
    cell->AppendWebAddress(link);
    auto row = std::make_shared<MessageItemTableTr>();
    row->AppendTd(cell);
    auto table = std::make_shared<MessageItemTablePart>();
    table->AppendTr(row);

    MessageItem item = Chat();
    item.AppendTable(table);
    item.Draw(dc, Width, 0, window);
    // The label's seven characters, its trailing space included, end at 11 + 7 * 6 = 53.
    const int labelEnd = 11 + 7 * FixedTextMeasurer::CharWidth;
    EXPECT_FALSE(link->HitTest(wxPoint(11 + 3, 27 + 3), nullptr)) << "the label's place";
    EXPECT_TRUE(link->HitTest(wxPoint(labelEnd + 3, 27 + 3), nullptr)) << "right of the label";
    int kind = -1;
    ASSERT_TRUE(item.HitTest(wxPoint(labelEnd + 3, 27 + 3), &kind));
    EXPECT_EQ(kind, MessageItem::HIT_LINK);
}

TEST_F(MessageItemTest, EntriesOutsideTheVisibleRangeAreNotDrawn)
{
    MessageItem item = Chat();
    window.visibleTop = 100;
    window.visibleBottom = 200;
    const int height = item.CalculateHeight(dc, Width, window);
    // From 10 the entry ends at 54, above the range that starts at 100. It is not drawn, but its
    // bottom is still returned, so entries below it can be placed.
    EXPECT_EQ(item.Draw(dc, Width, 10, window), 10 + height);
    EXPECT_FALSE(item.GetHasDraw());
    // Placed at 56, its bottom is exactly 100, and that edge counts as visible.
    item.Draw(dc, Width, 100 - height, window);
    EXPECT_TRUE(item.GetHasDraw()) << "touching the range with its edge";
    EXPECT_TRUE(item.Select(wxPoint(0, 0), wxPoint(1, 1), dc, window));
}

TEST_F(MessageItemTest, UploadCancelFlagNeedsTheCancelLink)
{
    auto progress = MessageItem::CreateMessageType(MessageItem::SYSTEM_MESSAGE_PROGRESS, 1, "sending", when, false);
    progress->AppendText("a.zip ", false);
    progress->AppendWebAddress(wxString::FromUTF8("取消上传"));
    auto other = MessageItem::CreateMessageType(MessageItem::SYSTEM_MESSAGE_PROGRESS, 2, "sending", when, false);
    other->AppendText("a.zip ", false);
    other->AppendWebAddress("cancel");

    // The flag changes only in an entry that has a link with the title set above. The other entry
    // has a different title and keeps its initial value of true.
    progress->SetUploadCancelFlag(false);
    other->SetUploadCancelFlag(false);
    EXPECT_FALSE(progress->IsFileUploadCancel());
    EXPECT_TRUE(other->IsFileUploadCancel());
    progress->Draw(dc, Width, 0, window);
    EXPECT_FALSE(progress->HitTest(wxPoint(20, 10), nullptr)) << "a finished upload shows only its text";
}

TEST_F(MessageItemTest, DrawingArgsDefaults)
{
    const MessageItemDrawingArgs args(dc);
    EXPECT_EQ(args.borderWidth, 1);
    EXPECT_EQ(args.bubbleRadius, 5);
    EXPECT_EQ(args.arrowWidth, 0);
    EXPECT_EQ(args.arrowHeight, 0);
    // The default time size is that of a sample in brackets, 21 characters long, not that of the
    // bare 19.
    EXPECT_EQ(wxSize(args.timeWidth, args.timeHeight), measurer.GetTextExtent("(2008-08-14 14:58:00)"));

    MessageItemDrawingArgs changed(dc);
    // The sizes get a value no measuring would give, so a font that is not valid can be seen to
    // leave them alone. The font itself is still stored, as the last check shows.
    changed.nameHeight = changed.timeWidth = changed.linkHeight = changed.contentHeight = 99;
    changed.SetNameFont(wxNullFont, dc);
    changed.SetTimeFont(wxNullFont, dc);
    changed.SetLinkFont(wxNullFont, dc);
    changed.SetContentFont(wxNullFont, dc);
    EXPECT_EQ(changed.nameHeight, 99);
    EXPECT_EQ(changed.timeWidth, 99);
    EXPECT_EQ(changed.linkHeight, 99);
    EXPECT_EQ(changed.contentHeight, 99);
    EXPECT_FALSE(changed.nameFont.IsOk());
}

// A sender names itself: a name wider than the header is cut with "..." and the time stays in
// view, on either side.
TEST_F(MessageItemTest, ALongNameLeavesTheTimeInView)
{
    for (const bool isMe : {false, true})
    {
        // At 6 pixels a character this name needs 30000 pixels, while the entry is 300 wide.
        MessageItem item = Chat(wxString('n', 5000));
        item.SetIsMe(isMe);
        item.AppendText("hi", false);
        item.Draw(dc, Width, 0, window);
        int timeShown = 0;
        // One row through the header is probed pixel by pixel. The hits on the time must add up to
        // its full width, 19 * 6 = 114, so a time cut or partly covered would fail.
        for (int x = 0; x < Width; ++x)
        {
            int kind = -1;
            if (item.HitTest(wxPoint(x, 6), &kind) && kind == MessageItem::HIT_TIME)
                ++timeShown;
        }
        EXPECT_EQ(timeShown, 19 * FixedTextMeasurer::CharWidth) << (isMe ? "own" : "other");
        item.SelectName();
        const wxString copied = item.Copy();
        EXPECT_TRUE(copied.StartsWith("nnn") && copied.Contains("n...")) << copied.Right(40);
        // The copy gives the name as cut for the header, not the 5000 characters. At most 50
        // characters fit into 300 pixels, so 100 leaves ample room.
        EXPECT_LT(copied.length(), 100u);
    }
}
