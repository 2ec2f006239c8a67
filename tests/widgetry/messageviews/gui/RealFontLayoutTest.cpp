/*
 * Checks that text is measured, wrapped and placed the same way at each stage of layout. Some
 * tests use a real font through a memory DC, while the flow test uses an invented measurer with
 * fixed widths, so its results depend on no font. Line heights go into a TextFlowContext,
 * DrawLines walks the text through it, and the assertions read the line rectangles, ranges, caret
 * and end position that this leaves behind.
 */
#include "MessageItemDrawingArgs.h"
#include "MessageItemTextPart.h"
#include "MultiLineText.h"
#include "WidgetryTexts.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

// With the pinned fonts: Chinese, emoji and Latin characters all take room, and every line is
// as tall as the CJK sample.
TEST(RealFontLayoutTest, ChineseAndEmojiTextLaysOutOnSampleHeightLines)
{
    // The bitmap is declared before the DC that draws on it, so it is destroyed after the DC has
    // let go of it.
    wxBitmap target(300, 200);
    wxMemoryDC memory(target);
    const wxFont font(wxFontInfo(12).FaceName("Sans"));
    memory.SetFont(font);
    LayoutDc dc(memory);
    const int sampleHeight = memory.GetTextExtent(WidgetryTexts::LineHeightSample).GetHeight();

    const wxString paragraphs[] = {wxString::FromUTF8("买家你好😀 order 12345 已发货"), wxString::FromUTF8("周末到")};
    for (const wxString& paragraph : paragraphs)
    {
        // The extents are running totals, so a character without any width would show as two equal
        // neighbours.
        const std::vector<int> extents = dc.Measurer().GetPartialTextExtents(paragraph);
        for (size_t i = 1; i < extents.size(); ++i)
            EXPECT_GT(extents[i], extents[i - 1]) << "character " << i;
    }
    MultiLineText text(paragraphs[0] + "\n" + paragraphs[1]);
    const LineExtents lines = text.CalculateLines(dc, 120, 120, font);
    // The line feed alone accounts for two lines; a third appears only if the first paragraph
    // wraps within 120 pixels.
    ASSERT_GE(lines.size(), 3u);
    std::vector<int> heights;
    for (const wxSize& line : lines)
    {
        EXPECT_EQ(line.GetHeight(), sampleHeight);
        heights.push_back(line.GetHeight());
    }

    const wxColour black = *wxBLACK;
    TextFlowContext ctx(&dc, &heights, &font, &black, &wxNullColour);
    ctx.width = 120;
    text.DrawLines(ctx, -1);
    // This stops the test on a mismatch because the loop below indexes both lists with the same k.
    ASSERT_EQ(text.lineRects.size(), lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
    {
        EXPECT_EQ(text.lineRects[k].width, lines[k].GetWidth()) << "drawn as measured, line " << k;
        EXPECT_GT(text.lineRects[k].width, 0);
    }
}

TEST(RealFontLayoutTest, DrawingArgsMeasureTheirSamplesInTheDefaultFont)
{
    const MessageItemDrawingArgs args;
    // No font is set here, so the sample is measured in the DC's own default font, which fresh
    // drawing args must match.
    wxMemoryDC memory;
    const wxSize sample = memory.GetTextExtent("(2008-08-14 14:58:00)");
    EXPECT_EQ(wxSize(args.timeWidth, args.timeHeight), sample);

    // The setters must measure again: a larger font that left the stored sizes alone would fail
    // against the untouched `args`.
    MessageItemDrawingArgs larger;
    larger.SetTimeFont(wxFont(wxFontInfo(24).FaceName("Sans")));
    EXPECT_GT(larger.timeWidth, args.timeWidth);
    larger.SetNameFont(wxFont(wxFontInfo(20).FaceName("Sans")));
    EXPECT_GT(larger.nameHeight, args.nameHeight);
}

namespace
{
// Latin 6 pixels wide, CJK 12, 'W' wider than a line.
class MixedWidthMeasurer : public TextMeasurer
{
public:
    // The line feed and 'W' are tested before the 0x2000 limit. "aW买" therefore has widths 6, 70
    // and 12 and partial extents 6, 76 and 88.
    static int Width(wxUniChar c) { return c == '\n' ? 0 : c == 'W' ? 70 : c.GetValue() > 0x2000 ? 12 : 6; }
    wxSize GetTextExtent(const wxString& text) const override
    {
        const std::vector<int> extents = GetPartialTextExtents(text);
        return wxSize(extents.empty() ? 0 : extents.back(), 12);
    }
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> extents;
        int sum = 0;
        for (const wxUniChar c : text)
            extents.push_back(sum += Width(c));
        return extents;
    }
    int GetLineHeight() const override { return 12; }
    wxString MeasuringConditions() const override { return "mixed"; }
};

struct FlowOutcome
{
    std::vector<wxRect> rects;
    std::vector<std::pair<size_t, size_t>> ranges;
    int lineCount = 0;
    wxPoint caret;
    wxPoint end;
    int lineIndex = 0;

    bool operator==(const FlowOutcome& other) const
    {
        return rects == other.rects && ranges == other.ranges && lineCount == other.lineCount &&
               caret == other.caret && end == other.end && lineIndex == other.lineIndex;
    }
};

// Runs one flow and gathers what it left in the text and the context. With `painted` null there is
// no DC to draw on, so the same call gives the result of layout alone.
FlowOutcome FlowOf(const wxString& content, int startX, int caretIndex, wxDC* painted)
{
    const MixedWidthMeasurer measurer;
    LayoutDc dc(painted, measurer);
    MultiLineText text(content);
    const std::vector<int> heights(200, 14);
    const wxColour black = *wxBLACK;
    TextFlowContext ctx(&dc, &heights, nullptr, &black, &wxNullColour);
    // The flow spans x 4 to 64. A start at 4 has the whole line free, 30 leaves 34 pixels, and 63
    // leaves one, too little even for a Latin character.
    ctx.left = 4;
    ctx.width = 60;
    ctx.x = startX;
    ctx.top = 3;
    text.DrawLines(ctx, caretIndex);
    return FlowOutcome{text.lineRects, text.lineRanges, text.lineCount, wxPoint(text.caretX, text.caretY),
                       wxPoint(ctx.x, ctx.top), ctx.lineIndex};
}
} // namespace

// Lines are placed alike whether they are painted or only laid out: every line, the caret and
// the end of the flow.
TEST(RealFontLayoutTest, PaintedLinesArePlacedAsLinesOnlyLaidOut)
{
    const wxString texts[] = {
        "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz",
        wxString::FromUTF8("买家你好，请问什么时候发货？abc def 周末到\n\nsecond paragraph here\n"),
        "W first, then text after a wide one W and Wthe end",
        "\nleading line feed and\n\n\nempty lines\n",
        wxString::FromUTF8("一二三四五六七八九十一二三四五六七八九十"),
    };
    // Tall enough for all 200 heights FlowOf supplies: 3 + 200 * 14 = 2803.
    wxBitmap target(400, 3000);
    wxMemoryDC memory(target);
    for (const wxString& content : texts)
        for (const int startX : {4, 30, 63})
        {
            const int length = static_cast<int>(content.length());
            // No caret, the start, an early position, the middle, and the position after the last
            // character.
            for (const int caret : {-1, 0, 7, length / 2, length})
            {
                const FlowOutcome searched = FlowOf(content, startX, caret, nullptr);
                const FlowOutcome walked = FlowOf(content, startX, caret, &memory);
                EXPECT_TRUE(searched == walked) << content << " from x " << startX << ", caret " << caret;
                EXPECT_EQ(searched.ranges.size(), static_cast<size_t>(searched.lineCount));
            }
        }
}

// A code point without a UTF-8 form would make the whole run unmeasurable; it enters the part
// as U+FFFD, so the run measures as its replacement does.
TEST(RealFontLayoutTest, ATextPartWithUncarriableCodePointsMeasuresAsItsReplacement)
{
    wxBitmap target(300, 100);
    wxMemoryDC memory(target);
    const wxFont font(wxFontInfo(12).FaceName("Sans"));
    memory.SetFont(font);
    LayoutDc dc(memory);
    MessageItemDrawingArgs itemArgs;
    itemArgs.contentFont = font;
    // The first value is a lone surrogate, the second lies one past the last Unicode code point.
    for (wxUniChar::value_type bad : {0xD800u, 0x110000u})
    {
        wxString text = wxString::FromUTF8("买家");
        text += wxUniChar(bad);
        text += "order";
        MessageItemTextPart part(text, false);
        const LineExtents lines = part.CalculateLines(dc, 1000, 1000, &itemArgs, nullptr);
        ASSERT_EQ(lines.size(), 1u);
        // The three escaped bytes are U+FFFD in UTF-8; the 'o' after them is no hex digit, so it
        // ends the last escape.
        const int replaced = memory.GetTextExtent(wxString::FromUTF8("买家\xEF\xBF\xBDorder")).GetWidth();
        EXPECT_EQ(lines[0].GetWidth(), replaced) << std::hex << bad;
        // Guards against both sides of the check above agreeing on a width that lost the Chinese
        // text.
        EXPECT_GT(lines[0].GetWidth(), memory.GetTextExtent("order").GetWidth()) << std::hex << bad;
    }
}
