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
    wxBitmap target(300, 200);
    wxMemoryDC memory(target);
    const wxFont font(wxFontInfo(12).FaceName("Sans"));
    memory.SetFont(font);
    LayoutDc dc(memory);
    const int sampleHeight = memory.GetTextExtent(WidgetryTexts::LineHeightSample).GetHeight();

    const wxString paragraphs[] = {wxString::FromUTF8("买家你好😀 order 12345 已发货"), wxString::FromUTF8("周末到")};
    for (const wxString& paragraph : paragraphs)
    {
        const std::vector<int> extents = dc.Measurer().GetPartialTextExtents(paragraph);
        for (size_t i = 1; i < extents.size(); ++i)
            EXPECT_GT(extents[i], extents[i - 1]) << "character " << i;
    }
    MultiLineText text(paragraphs[0] + "\n" + paragraphs[1]);
    const LineExtents lines = text.CalculateLines(dc, 120, 120, font);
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
    wxMemoryDC memory;
    const wxSize sample = memory.GetTextExtent("(2008-08-14 14:58:00)");
    EXPECT_EQ(wxSize(args.timeWidth, args.timeHeight), sample);

    MessageItemDrawingArgs larger;
    larger.SetTimeFont(wxFont(wxFontInfo(24).FaceName("Sans")));
    EXPECT_GT(larger.timeWidth, args.timeWidth);
    larger.SetNameFont(wxFont(wxFontInfo(20).FaceName("Sans")));
    EXPECT_GT(larger.nameHeight, args.nameHeight);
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
    for (wxUniChar::value_type bad : {0xD800u, 0x110000u})
    {
        wxString text = wxString::FromUTF8("买家");
        text += wxUniChar(bad);
        text += "order";
        MessageItemTextPart part(text, false);
        const LineExtents lines = part.CalculateLines(dc, 1000, 1000, &itemArgs, nullptr);
        ASSERT_EQ(lines.size(), 1u);
        const int replaced = memory.GetTextExtent(wxString::FromUTF8("买家\xEF\xBF\xBDorder")).GetWidth();
        EXPECT_EQ(lines[0].GetWidth(), replaced) << std::hex << bad;
        EXPECT_GT(lines[0].GetWidth(), memory.GetTextExtent("order").GetWidth()) << std::hex << bad;
    }
}
