#include "FixedTextMeasurer.h"
#include "MultiLineText.h"

#include <gtest/gtest.h>

#include <functional>

// Every character is 6 x 12 pixels (FixedTextMeasurer).
class TextLayoutTest : public ::testing::Test
{
protected:
    static constexpr int C = FixedTextMeasurer::CharWidth;
    static constexpr int H = FixedTextMeasurer::LineHeight;

    // Draws `text` into a flow of uniform lines without a display.
    static TextFlowContext Flow(MultiLineText& text, int left, int x, int width, int caret = -1)
    {
        TextFlowContext ctx(&layout(), &heights(), nullptr, nullptr, nullptr);
        ctx.left = left;
        ctx.x = x;
        ctx.width = width;
        text.DrawLines(ctx, caret);
        return ctx;
    }

    static LayoutDc& layout()
    {
        static FixedTextMeasurer measurer;
        static LayoutDc dc(measurer);
        return dc;
    }

    static const std::vector<int>& heights()
    {
        static const std::vector<int> uniform(10, H);
        return uniform;
    }
};

TEST_F(TextLayoutTest, MeasuresLinesPerCharacter)
{
    struct MeasureCase
    {
        const char* text;
        int firstLineWidth;
        int lineWidth;
        LineExtents expected;
    };
    const MeasureCase cases[] = {
        {"", 100, 100, {{2, H}}},
        {"abc\n", 100, 100, {{3 * C, H}, {0, H}}},
        {"\nabc", 10, 100, {{0, H}, {3 * C, H}}},
        {"abcde", 5 * C, 100, {{5 * C, H}}},
        {"abcde", 5 * C - 1, 5 * C - 1, {{4 * C, H}, {C, H}}},
        {"abcdefgh", 2 * C, 3 * C, {{2 * C, H}, {3 * C, H}, {3 * C, H}}},
        {"ab", C - 1, 100, {{0, H}, {2 * C, H}}},
        {"ab\n\ncd", 100, 100, {{2 * C, H}, {0, H}, {2 * C, H}}},
        // A character wider than a whole line stays alone on its line.
        {"abc", 3 * C, C - 1, {{3 * C, H}}},
        {"abcd", 2 * C, C - 1, {{2 * C, H}, {C, H}, {C, H}}},
    };
    for (const MeasureCase& c : cases)
    {
        const SingleLineText text(c.text);
        EXPECT_EQ(text.CalculateLines(layout(), c.firstLineWidth, c.lineWidth), c.expected) << c.text;
    }
}

TEST_F(TextLayoutTest, EmptyTextTakesRoomOnlyAwayFromTheLeftEdge)
{
    MultiLineText atEdge{wxString()};
    TextFlowContext ctx = Flow(atEdge, 10, 10, 100);
    EXPECT_TRUE(atEdge.lineRects.empty());
    EXPECT_TRUE(atEdge.lineRanges.empty());
    EXPECT_EQ(ctx.x, 10);

    MultiLineText midLine{wxString()};
    ctx = Flow(midLine, 10, 40, 100);
    ASSERT_EQ(midLine.lineRects.size(), 1u);
    EXPECT_EQ(midLine.lineRects[0], wxRect(40, 0, 2, H));
    EXPECT_EQ(ctx.x, 42);
}

TEST_F(TextLayoutTest, LineFeedBelongsToTheLineItOpens)
{
    MultiLineText text("abc\n");
    const TextFlowContext ctx = Flow(text, 10, 10, 100, 4);
    using Range = std::pair<size_t, size_t>;
    EXPECT_EQ(text.lineRanges, (std::vector<Range>{{0, 3}, {3, 4}}));
    ASSERT_EQ(text.lineRects.size(), 1u);
    EXPECT_EQ(text.lineRects[0], wxRect(10, 0, 3 * C, H));
    EXPECT_EQ(text.lineCount, 2);
    EXPECT_EQ(wxPoint(text.caretX, text.caretY), wxPoint(10, H));
    EXPECT_EQ(ctx.top, H);
    EXPECT_EQ(ctx.lineIndex, 1);

    MultiLineText midLine("\nabc");
    Flow(midLine, 0, 50, 100);
    EXPECT_EQ(midLine.lineRanges, (std::vector<Range>{{0, 0}, {0, 4}}));
    ASSERT_EQ(midLine.lineRects.size(), 2u);
    EXPECT_EQ(midLine.lineRects[1], wxRect(0, H, 3 * C, H)) << "characters after a line feed start at left";
}

TEST_F(TextLayoutTest, DrawWrapsWhereMeasuringDoes)
{
    for (const int width : {5 * C, 5 * C - 1, 2 * C})
    {
        MultiLineText text("abcde");
        Flow(text, 0, 0, width);
        const LineExtents measured = text.CalculateLines(layout(), width, width);
        ASSERT_EQ(text.lineRects.size(), measured.size()) << width;
        for (size_t k = 0; k < measured.size(); ++k)
            EXPECT_EQ(text.lineRects[k].width, measured[k].GetWidth()) << width << " line " << k;
    }
}

namespace
{
// As FixedTextMeasurer, but a combining acute accent continues the cluster before it and takes
// no width, as a shaped text measures it.
class ClusterTextMeasurer : public FixedTextMeasurer
{
public:
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> extents;
        int sum = 0;
        for (const wxUniChar c : text)
            extents.push_back(sum += c == '\n' || c == 0x301 ? 0 : CharWidth);
        return extents;
    }
    wxString MeasuringConditions() const override { return "clusters"; }
};
} // namespace

// Lines break by width, but never inside a cluster (a base and its mark stay together, also
// when they are wider than a line) and never before Chinese closing punctuation: that break
// moves one character earlier, unless the line would be left empty. Measuring and drawing
// agree on every break.
TEST_F(TextLayoutTest, LinesNeverBreakInsideAClusterOrBeforeClosingPunctuation)
{
    using Range = std::pair<size_t, size_t>;
    struct BreakCase
    {
        const char* name;
        wxString text;
        int width;
        std::vector<Range> lines;
    };
    const wxString accented = wxString("abe") + wxUniChar(0x301) + "cd";
    const BreakCase cases[] = {
        {"comma", wxString::FromUTF8("一二三四五，六"), 5 * C, {{0, 4}, {4, 7}}},
        {"full stop and corner bracket", wxString::FromUTF8("一二三四。」五"), 4 * C, {{0, 3}, {3, 7}}},
        {"every closing mark", wxString::FromUTF8("一二：三四？五六！七八）九十」"), 2 * C,
         {{0, 1}, {1, 3}, {3, 4}, {4, 6}, {6, 7}, {7, 9}, {9, 10}, {10, 12}, {12, 13}, {13, 15}}},
        {"a line keeps its first character", wxString::FromUTF8("一，二"), C, {{0, 1}, {1, 2}, {2, 3}}},
        {"opening punctuation breaks as any", wxString::FromUTF8("一二（三"), 2 * C, {{0, 2}, {2, 4}}},
        {"mark fits after its base", accented, 3 * C, {{0, 4}, {4, 6}}},
        {"cluster wider than a line", accented, C - 1, {{0, 1}, {1, 2}, {2, 4}, {4, 5}, {5, 6}}},
    };
    const ClusterTextMeasurer measurer;
    LayoutDc dc(measurer);
    for (const BreakCase& c : cases)
    {
        MultiLineText text(c.text);
        const LineExtents measured = text.CalculateLines(dc, c.width, c.width);
        TextFlowContext ctx(&dc, &heights(), nullptr, nullptr, nullptr);
        ctx.width = c.width;
        text.DrawLines(ctx, -1);
        EXPECT_EQ(text.lineRanges, c.lines) << c.name;
        ASSERT_EQ(measured.size(), c.lines.size()) << c.name;
        for (size_t k = 0; k < measured.size(); ++k)
            EXPECT_EQ(measured[k].GetWidth(), text.lineRects[k].width) << c.name << " line " << k;
    }
}

// A line ends where a line may end: after blanks, which stay on the line they end and take no
// room past its width, after a dash or a slash, on either side of a CJK character. A word is cut only
// when it alone is wider than a line. Measuring and drawing agree on every line.
TEST_F(TextLayoutTest, LinesBreakWhereALineMayEnd)
{
    using Range = std::pair<size_t, size_t>;
    struct BreakCase
    {
        const char* name;
        wxString text;
        int firstLineWidth;
        int lineWidth;
        std::vector<Range> lines;
        std::vector<int> widths;
    };
    const BreakCase cases[] = {
        {"a word moves to the next line whole", "this is difficult", 12 * C, 12 * C, {{0, 8}, {8, 17}}, {8 * C, 9 * C}},
        {"short words", "at this time", 4 * C, 4 * C, {{0, 3}, {3, 8}, {8, 12}}, {3 * C, 4 * C, 4 * C}},
        {"no line starts with the blank it broke at", "hello world", 5 * C, 5 * C, {{0, 6}, {6, 11}},
         {5 * C, 5 * C}},
        {"blanks hang however many", "ab" + wxString(' ', 20) + "cd", 5 * C, 5 * C, {{0, 22}, {22, 24}},
         {5 * C, 2 * C}},
        {"a word wider than a line is cut", "a abcdefgh", 4 * C, 4 * C, {{0, 2}, {2, 6}, {6, 10}},
         {2 * C, 4 * C, 4 * C}},
        {"a shortened first line gives up a word a line holds", "hello world", 3 * C, 10 * C,
         {{0, 0}, {0, 6}, {6, 11}}, {0, 6 * C, 5 * C}},
        {"a shortened first line takes a word no line holds", "abcdefgh", 2 * C, 3 * C,
         {{0, 2}, {2, 5}, {5, 8}}, {2 * C, 3 * C, 3 * C}},
        {"after a dash", "well-known", 6 * C, 6 * C, {{0, 5}, {5, 10}}, {5 * C, 5 * C}},
        {"after a slash of an address", "http://a.com/path", 14 * C, 14 * C, {{0, 13}, {13, 17}},
         {13 * C, 4 * C}},
        {"a number stays whole", "price 3.14", 8 * C, 8 * C, {{0, 6}, {6, 10}}, {6 * C, 4 * C}},
        {"between CJK characters", wxString::FromUTF8("请问什么时候发货"), 3 * C, 3 * C, {{0, 3}, {3, 6}, {6, 8}},
         {3 * C, 3 * C, 2 * C}},
        {"between CJK and Latin, not inside the word", wxString::FromUTF8("商品ok吗"), 3 * C, 3 * C,
         {{0, 2}, {2, 5}}, {2 * C, 3 * C}},
        {"not before a bracket after a word", "call f(x) now", 7 * C, 7 * C, {{0, 5}, {5, 10}, {10, 13}},
         {5 * C, 5 * C, 3 * C}},
    };
    for (const BreakCase& c : cases)
    {
        MultiLineText text(c.text);
        LineExtents measured = text.CalculateLines(layout(), c.firstLineWidth, c.lineWidth);
        TextFlowContext ctx(&layout(), &heights(), nullptr, nullptr, nullptr);
        ctx.x = c.lineWidth - c.firstLineWidth;
        ctx.width = c.lineWidth;
        text.DrawLines(ctx, -1);
        EXPECT_EQ(text.lineRanges, c.lines) << c.name;
        std::vector<int> measuredWidths;
        for (const wxSize& line : measured)
            measuredWidths.push_back(line.GetWidth());
        EXPECT_EQ(measuredWidths, c.widths) << c.name;
        ASSERT_EQ(text.lineRects.size(), c.widths.size()) << c.name;
        for (size_t k = 0; k < c.widths.size(); ++k)
            EXPECT_EQ(text.lineRects[k].width, c.widths[k]) << c.name << " line " << k;
    }
}

// The caret in the blanks that end a full line stays at the line's end; after them it opens
// the next line.
TEST_F(TextLayoutTest, CaretInHangingBlanksStaysAtTheLineEnd)
{
    const wxString text = "hello   world";
    for (const auto& [caret, at] : {std::pair<int, wxPoint>{5, {5 * C, 0}}, {7, {5 * C, 0}}, {8, {0, H}}})
    {
        MultiLineText flow(text);
        Flow(flow, 0, 0, 5 * C, caret);
        EXPECT_EQ(wxPoint(flow.caretX, flow.caretY), at) << caret;
    }
}

TEST_F(TextLayoutTest, ClickSelectsAWordOfAsciiLettersOnly)
{
    struct ClickCase
    {
        wxString text;
        int column;
        wxString selected;
    };
    const ClickCase cases[] = {
        {"hello world", 6, "world"},
        {"hello world", 5, " "},
        {"ab12,cd", 1, "ab12"},
        {wxString::FromUTF8("你好ab"), 1, wxString::FromUTF8("好")},
    };
    for (const ClickCase& c : cases)
    {
        MultiLineText text(c.text);
        Flow(text, 0, 0, 200);
        const wxPoint at(c.column * C + 2, 3);
        EXPECT_TRUE(text.Select(at, at, layout(), wxNullFont)) << c.text;
        EXPECT_EQ(text.GetSelectedText(), c.selected) << c.text;
    }
}

TEST_F(TextLayoutTest, DragSelectsAcrossLines)
{
    MultiLineText text("abcdef\nghij");
    Flow(text, 0, 0, 200);
    // From the middle of "c" on the first line to the middle of "h" on the second.
    EXPECT_TRUE(text.Select(wxPoint(2 * C + 3, 3), wxPoint(C + 3, H + 3), layout(), wxNullFont));
    EXPECT_EQ(text.GetSelectedText(), "cdef\ngh");

    EXPECT_TRUE(text.Select(wxPoint(0, 100), wxPoint(1, 200), layout(), wxNullFont));
    EXPECT_TRUE(text.GetSelectedText().empty()) << "a band below every line selects nothing";

    MultiLineText withEmptyLine("ab\n\ncd");
    Flow(withEmptyLine, 0, 0, 200);
    EXPECT_TRUE(withEmptyLine.Select(wxPoint(3, 3), wxPoint(3, 2 * H + 3), layout(), wxNullFont));
    EXPECT_EQ(withEmptyLine.GetSelectedText(), "ab\n\nc") << "the empty line between is taken whole";
}

TEST_F(TextLayoutTest, DeleteSelection)
{
    struct DeleteCase
    {
        const char* text;
        size_t selStart, selEnd;
        bool deleted;
        const char* rest;
        size_t start;
    };
    const DeleteCase cases[] = {
        {"abcdefgh", 2, 5, true, "abfgh", 2},
        {"ab\n\ncd", 3, 3, true, "ab\ncd", 3},
        {"abcd", 1, 1, false, "abcd", 99},
        {"abcd", wxString::npos, wxString::npos, false, "abcd", 99},
        {"abcd", 2, 9, false, "abcd", 99},
    };
    for (const DeleteCase& c : cases)
    {
        SingleLineText text(c.text);
        text.selStart = c.selStart;
        text.selEnd = c.selEnd;
        size_t start = 99;
        EXPECT_EQ(text.DeleteSelection(start), c.deleted) << c.text;
        EXPECT_EQ(text.GetText(), c.rest);
        EXPECT_EQ(start, c.start);
    }
}

TEST_F(TextLayoutTest, TooWideSingleLineEndsInCutMark)
{
    FixedTextMeasurer measurer;
    const wxString shown = SingleLineText::ShortenToWidth(measurer, "abcdefghijkl", 10 * C);
    EXPECT_EQ(shown, "abcdef...");
    EXPECT_LT(measurer.GetTextExtent(shown).GetWidth(), 10 * C);
    EXPECT_EQ(SingleLineText::ShortenToWidth(measurer, "abcdefghij", 10 * C), "abcdefghij");
}

TEST_F(TextLayoutTest, CaretIndexAtPoint)
{
    MultiLineText text("abc\n\nde");
    Flow(text, 0, 0, 200);
    struct CaretCase
    {
        wxPoint at;
        bool rowOnly;
        int index;
    };
    const CaretCase cases[] = {
        {{C + 1, 2}, false, 1},
        {{150, 2}, true, 3},
        {{150, 2}, false, -1},
        {{150, H + 2}, true, 4},
        {{C + 1, 2 * H + 2}, true, 6},
        {{1, 10 * H}, true, -1},
    };
    for (const CaretCase& c : cases)
        EXPECT_EQ(text.GetCaretIndexAt(c.at, layout(), wxNullFont, c.rowOnly), c.index)
            << c.at.x << "," << c.at.y;
}

namespace
{
// Like FixedTextMeasurer, but an "i" after an "f" takes no width of its own, as in a ligature,
// and the answers may be kept between layouts.
class LigatureMeasurer : public FixedTextMeasurer
{
public:
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> extents;
        int x = 0;
        for (size_t i = 0; i < text.length(); ++i)
        {
            if (!(i > 0 && text[i] == 'i' && text[i - 1] == 'f'))
                x += CharWidth;
            extents.push_back(x);
        }
        return extents;
    }
    wxString MeasuringConditions() const override { return "fixed, fi ligature"; }
};

// Where the caret stops moving forward through `text`, after a layout measured it as it is.
std::vector<size_t> ForwardCaretStops(SingleLineText& text, LayoutDc& dc)
{
    // A click beside the text measures it without selecting anything.
    text.Select(wxPoint(-10, -10), wxPoint(-10, -10), dc, wxNullFont);
    std::vector<size_t> stops;
    for (size_t position = 0; position < text.GetText().length();)
    {
        position = text.NextCaretStop(position, true);
        stops.push_back(position);
    }
    return stops;
}
}

TEST_F(TextLayoutTest, TextChangedThroughEachWriterIsMeasuredAgain)
{
    LigatureMeasurer measurer;
    LayoutDc dc(measurer);
    struct WriterCase
    {
        const char* name;
        const char* before;
        std::function<void(SingleLineText&)> write;
        const char* after;
    };
    const WriterCase cases[] = {
        // The same length: only the text's own record of its changes tells the texts apart.
        {"set", "fixxx", [](SingleLineText& t) { t.SetText("xxxfi"); }, "xxxfi"},
        {"append", "xxx", [](SingleLineText& t) { t.AppendText("fi"); }, "xxxfi"},
        {"insert", "xxx", [](SingleLineText& t) { t.InsertText(1, "fi"); }, "xfixx"},
        {"erase", "fixfi", [](SingleLineText& t) { t.EraseText(0, 2); }, "xfi"},
        {"delete selection", "xxfixx",
         [](SingleLineText& t) {
             t.selStart = 0;
             t.selEnd = 2;
             size_t start = 0;
             t.DeleteSelection(start);
         },
         "fixx"},
    };
    for (const WriterCase& c : cases)
    {
        SingleLineText text(c.before);
        ForwardCaretStops(text, dc);
        c.write(text);
        ASSERT_EQ(text.GetText(), c.after) << c.name;
        SingleLineText fresh(c.after);
        EXPECT_EQ(ForwardCaretStops(text, dc), ForwardCaretStops(fresh, dc)) << c.name;
        // Copies share what was measured until one of them changes.
        SingleLineText copy(c.before);
        ForwardCaretStops(copy, dc);
        SingleLineText changed = copy;
        c.write(changed);
        SingleLineText unchanged(c.before);
        EXPECT_EQ(ForwardCaretStops(changed, dc), ForwardCaretStops(fresh, dc)) << c.name;
        EXPECT_EQ(ForwardCaretStops(copy, dc), ForwardCaretStops(unchanged, dc)) << c.name;
    }
}

namespace
{
// Every character `width` pixels wide under conditions of its own name; counts its measurements.
class DeviceMeasurer : public FixedTextMeasurer
{
public:
    DeviceMeasurer(const wxString& device, int width) : device(device), width(width) {}

    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        ++measurements;
        std::vector<int> extents;
        for (size_t i = 1; i <= text.length(); ++i)
            extents.push_back(width * static_cast<int>(i));
        return extents;
    }
    wxString MeasuringConditions() const override { return device; }

    wxString device;
    int width;
    mutable int measurements = 0;
};

LineExtents FreshLines(const wxString& text, int width)
{
    DeviceMeasurer measurer("fresh", width);
    LayoutDc dc(measurer);
    return SingleLineText(text).CalculateLines(dc, 40, 40);
}
}

TEST_F(TextLayoutTest, ATextLaidOutOnOneDeviceAndPaintedOnAnotherIsMeasuredOnceOnEach)
{
    // A layout on a memory device, then a paint on the window's, as the history does in turn.
    DeviceMeasurer memory("memory", 6);
    DeviceMeasurer paint("paint", 7);
    LayoutDc memoryDc(memory);
    LayoutDc paintDc(paint);
    MultiLineText text("one paragraph of words\nand a second one");
    for (int turn = 0; turn < 3; ++turn)
    {
        EXPECT_EQ(text.CalculateLines(memoryDc, 40, 40), FreshLines(text.GetText(), 6)) << turn;
        EXPECT_EQ(text.CalculateLines(paintDc, 40, 40), FreshLines(text.GetText(), 7)) << turn;
    }
    EXPECT_EQ(memory.measurements, 2) << "one per paragraph, once";
    EXPECT_EQ(paint.measurements, 2);

    // A changed text is measured again on both, and neither keeps the old text's lines.
    text.AppendText(" with a tail");
    for (int turn = 0; turn < 2; ++turn)
    {
        EXPECT_EQ(text.CalculateLines(paintDc, 40, 40), FreshLines(text.GetText(), 7)) << turn;
        EXPECT_EQ(text.CalculateLines(memoryDc, 40, 40), FreshLines(text.GetText(), 6)) << turn;
    }
    EXPECT_EQ(memory.measurements, 4);
    EXPECT_EQ(paint.measurements, 4);

    // A third device takes the place of the one used longer ago.
    DeviceMeasurer printer("printer", 5);
    LayoutDc printerDc(printer);
    EXPECT_EQ(text.CalculateLines(printerDc, 40, 40), FreshLines(text.GetText(), 5));
    EXPECT_EQ(text.CalculateLines(memoryDc, 40, 40), FreshLines(text.GetText(), 6));
    EXPECT_EQ(memory.measurements, 4);
    EXPECT_EQ(text.CalculateLines(paintDc, 40, 40), FreshLines(text.GetText(), 7));
    EXPECT_EQ(paint.measurements, 6);
    EXPECT_EQ(printer.measurements, 2);
}
