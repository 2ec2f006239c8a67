#include "MultiLineText.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Widths as shaping gives them: Latin 6, CJK 12, a combining mark nothing of its own (it joins
// its base's cluster), a run of "x" 5 each when a "V" ends it, as a joining script shapes a word
// by how it ends, and a letter after a blank 5, kerned against it: an edit can change the widths
// of many characters before it and of the one after it.
class JoiningMeasurer : public TextMeasurer
{
public:
    wxSize GetTextExtent(const wxString& text) const override
    {
        const std::vector<int> extents = GetPartialTextExtents(text);
        return wxSize(extents.empty() ? 0 : extents.back(), 12);
    }
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> widths(text.length());
        bool endedByV = false;
        for (size_t i = text.length(); i-- > 0;)
        {
            const wxUniChar c = text[i];
            endedByV = c == 'V' || (c == 'x' && endedByV);
            if (c == 'x')
                widths[i] = endedByV ? 5 : 6;
            else if (wxIsalpha(c) && i > 0 && text[i - 1] == ' ')
                widths[i] = 5;
            else if (c.GetValue() >= 0x300 && c.GetValue() < 0x370)
                widths[i] = 0;
            else
                widths[i] = c.GetValue() < 0x80 ? 6 : 12;
        }
        std::vector<int> extents;
        int x = 0;
        for (const int width : widths)
            extents.push_back(x += width);
        return extents;
    }
    int GetLineHeight() const override { return 12; }
    wxString MeasuringConditions() const override { return "joining"; }
};

// Words, runs to join, blanks, CJK, a combining mark, closing punctuation and line feeds.
wxString Snippet(std::mt19937& random, size_t length)
{
    const wxString pieces[] = {"word ", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", " ", "   ", wxString::FromUTF8("商品"),
                               wxString::FromUTF8("é"), ")", "\n", "x", "-", "V"};
    wxString snippet;
    while (snippet.length() < length)
        snippet += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
    snippet.Truncate(length);
    return snippet;
}

// What a layout and a paint make of a text in a flow starting 50 pixels into a 200-pixel line,
// at the widths an editor lays out at beside and without its scroll bar.
struct FlowLayout
{
    LineExtents beside;
    LineExtents without;
    std::vector<std::pair<size_t, size_t>> ranges;
    std::vector<wxRect> rects;
    wxPoint caret;

    bool operator==(const FlowLayout& other) const
    {
        return beside == other.beside && without == other.without && ranges == other.ranges &&
               rects == other.rects && caret == other.caret;
    }
};

FlowLayout LayOut(MultiLineText& text, LayoutDc& dc, int caret, bool bothWidths)
{
    static const std::vector<int> heights(100000, 12);
    FlowLayout layout;
    if (bothWidths)
        layout.without = text.CalculateLines(dc, 180, 230);
    layout.beside = text.CalculateLines(dc, 150, 200);
    TextFlowContext flow(&dc, &heights, nullptr, nullptr, nullptr);
    flow.width = 200;
    flow.x = 50;
    text.DrawLines(flow, caret);
    layout.ranges.assign(text.lineRanges.begin(), text.lineRanges.end());
    layout.rects = text.lineRects;
    layout.caret = wxPoint(text.caretX, text.caretY);
    return layout;
}

FlowLayout FreshLayout(const wxString& content, int caret, bool bothWidths)
{
    JoiningMeasurer measurer;
    LayoutDc dc(measurer);
    MultiLineText fresh(content);
    return LayOut(fresh, dc, caret, bothWidths);
}
} // namespace

// Each step edits a long text one way or another, sometimes twice between layouts, sometimes
// in a copy, and lays it out at one or both widths; after every step the text lays out and
// paints as a text that was never edited. A failure names the seed and the step to replay.
TEST(EditedLongText, LaysOutAfterEveryEditAsAFreshText)
{
    for (const unsigned int seed : {1u, 2u, 3u, 4u})
    {
        std::mt19937 random(seed);
        JoiningMeasurer measurer;
        LayoutDc dc(measurer);
        MultiLineText text(Snippet(random, 3000));
        LayOut(text, dc, -1, true);
        for (int step = 0; step < 150; ++step)
        {
            const size_t length = text.GetText().length();
            const size_t at = random() % (length + 1);
            const int edits = random() % 4 == 0 ? 2 : 1;
            for (int edit = 0; edit < edits; ++edit)
            {
                switch (random() % 7)
                {
                case 3:
                    // A blank typed before the first word of a line.
                    if (!text.lineRanges.empty())
                        text.InsertText(text.lineRanges[random() % text.lineRanges.size()].first, " ");
                    break;
                case 0:
                    text.InsertText(at, Snippet(random, 300));
                    break;
                case 1:
                    text.EraseText(at, 1 + random() % 300);
                    break;
                case 2:
                    text.EraseText(at == 0 ? 0 : at - 1, 1);
                    break;
                default:
                    text.InsertText(at, Snippet(random, 1));
                }
            }
            if (text.GetText().length() < 1500)
                text.AppendText(Snippet(random, 1500));
            const bool bothWidths = random() % 3 != 0;
            const int caret = static_cast<int>(random() % (text.GetText().length() + 1));
            const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
            if (random() % 10 == 0)
            {
                // Copies share what was measured until one of them changes.
                MultiLineText copy = text;
                copy.InsertText(0, "xV ");
                ASSERT_TRUE(LayOut(copy, dc, caret, bothWidths) == FreshLayout(copy.GetText(), caret, bothWidths))
                    << where << ", the copy";
            }
            ASSERT_TRUE(LayOut(text, dc, caret, bothWidths) == FreshLayout(text.GetText(), caret, bothWidths))
                << where;
        }
    }
}
