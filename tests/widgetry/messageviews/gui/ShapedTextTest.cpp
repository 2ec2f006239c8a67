/*
 * Compares the text drawing of the message history and the editor with Pango's own, pixel by
 * pixel, and checks carets, clicks, selections and deletion against Pango's positions. A text path
 * draws on a blank canvas and reports the lines it made; Pango then draws those same lines on a
 * second canvas, and the ink of the two is compared. The position tests share a fixture that lays
 * text out at the same origin as its Pango helpers, so x coordinates can be compared directly.
 * String positions count code points, while Pango counts UTF-8 bytes, so indexes are converted on
 * the way.
 */
#include "EditDrawContext.h"
#include "LayoutDc.h"
#include "MessageEditCtrlData.h"
#include "MessageEditCtrlTextItem.h"
#include "MessageItemDrawingArgs.h"
#include "MessageItemTextPart.h"
#include "MultiLineText.h"
#include "PartDrawContext.h"
#include "WidgetryTexts.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
// The flow ends at FlowLeft + FlowWidth = 306, which leaves 14 pixels of canvas for glyphs that
// reach past their line.
constexpr int CanvasWidth = 320;
constexpr int CanvasHeight = 150;
constexpr int FlowLeft = 6;
constexpr int FlowTop = 4;
constexpr int FlowWidth = 300;

// The font is made on the first call, when the toolkit is running; a font at namespace level would
// be constructed before that. Being static, it also keeps the native font description used below
// alive.
const wxFont& TestFont()
{
    static const wxFont font(wxFontInfo(12).FaceName("Sans"));
    return font;
}

// The lines a text path laid the text into: their characters, left edges and tops.
struct DrawnLine
{
    wxString text;
    int x = 0;
    int top = 0;
    int height = 0;
};

// A depth of 24 bits leaves out the alpha channel, so the cleared canvas is plain white and has a
// darkness of zero wherever nothing is drawn.
wxBitmap BlankCanvas()
{
    wxBitmap canvas(CanvasWidth, CanvasHeight, 24);
    wxMemoryDC memory(canvas);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    return canvas;
}

using TextPath = std::function<std::vector<DrawnLine>(LayoutDc&, const wxString&)>;

// Turns the ranges of a laid-out text into lines that can be drawn alone. A range may start with
// the line feed that opened it, which is skipped: in "ab\ncd" a range of 2 to 5 becomes start 3
// and length 2, "cd". `heights` needs an entry for each line.
std::vector<DrawnLine> LinesOf(const MultiLineText& text, const std::vector<int>& heights)
{
    std::vector<DrawnLine> lines;
    for (size_t k = 0; k < text.lineRects.size(); ++k)
    {
        size_t first = text.lineRanges[k].first;
        if (text.GetText()[first] == '\n')
            ++first;
        lines.push_back(DrawnLine{text.GetText().Mid(first, text.lineRanges[k].second - first), text.lineRects[k].x,
                                  text.lineRects[k].y, heights[k]});
    }
    return lines;
}

// Measures the part, draws it with the heights so found, then repeats the flow on a separate
// MultiLineText to learn where the lines went. Both flows must get the same origin, width, heights
// and font, or the reported lines would not describe the picture.
std::vector<DrawnLine> DrawnByHistory(LayoutDc& dc, const wxString& content)
{
    MessageItemDrawingArgs args;
    args.contentFont = TestFont();
    args.contentColour = *wxBLACK;
    MessageItemTextPart part(content, false);
    std::vector<int> heights;
    for (const wxSize& line : part.CalculateLines(dc, FlowWidth, FlowWidth, &args, nullptr))
        heights.push_back(line.GetHeight());
    PartDrawContext ctx;
    ctx.dc = &dc;
    ctx.left = FlowLeft;
    ctx.x = FlowLeft;
    ctx.top = FlowTop;
    ctx.width = FlowWidth;
    ctx.lineHeights = &heights;
    ctx.itemArgs = &args;
    part.Draw(ctx);
    // The part's own flow is what it drew; lay the same text out again to read its lines.
    MultiLineText text(content);
    TextFlowContext flow(&dc, &heights, &args.contentFont, &args.contentColour, &wxNullColour);
    // Built from the measurer alone, this has no DC to paint on. Drawing the text a second time
    // would darken the smoothed edges of its glyphs and spoil the comparison.
    LayoutDc measuring(dc.Measurer());
    flow.dc = &measuring;
    flow.left = FlowLeft;
    flow.x = FlowLeft;
    flow.top = FlowTop;
    flow.width = FlowWidth;
    text.DrawLines(flow, -1);
    return LinesOf(text, heights);
}

// Follows the same steps as the history path, but needs no second flow: the item's own text is
// accessible and still holds the lines after Draw.
std::vector<DrawnLine> DrawnByEditor(LayoutDc& dc, const wxString& content)
{
    MessageEditCtrlData style;
    style.textFont = TestFont();
    style.textColour = *wxBLACK;
    MessageEditCtrlTextItem item(content);
    std::vector<int> heights;
    for (const wxSize& line : item.CalculateLines(dc, FlowWidth, FlowWidth, style))
        heights.push_back(line.GetHeight());
    EditDrawContext ctx(dc, style, heights);
    ctx.left = FlowLeft;
    ctx.x = FlowLeft;
    ctx.top = FlowTop;
    ctx.width = FlowWidth;
    item.Draw(ctx);
    return LinesOf(item.text, heights);
}

// Runs one path on a fresh canvas and returns the picture, with the lines the path reported in
// `lines`. The inner scope ends the DC, which releases the bitmap before it is converted to an
// image.
wxImage DrawnBy(const TextPath& path, const wxString& content, std::vector<DrawnLine>& lines)
{
    wxBitmap canvas = BlankCanvas();
    {
        wxMemoryDC memory(canvas);
        memory.SetFont(TestFont());
        LayoutDc dc(memory);
        lines = path(dc, content);
    }
    return canvas.ConvertToImage();
}

// Sets the whole text in `family`. With fallback off, Pango may not borrow glyphs from another
// font. The list takes over the inserted attributes and the layout holds its own reference to the
// list, so the one made here is given up.
void SetInOneFamily(PangoLayout* layout, const char* family)
{
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_family_new(family));
    pango_attr_list_insert(attributes, pango_attr_fallback_new(FALSE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// Each line laid out and drawn by Pango itself, on the baseline of the line-height sample at
// the bottom of the line, as every history and editor line stands; with `family`, the lines
// are set in that font alone.
wxImage DrawnByPango(const std::vector<DrawnLine>& lines, const char* family = nullptr)
{
    wxBitmap canvas = BlankCanvas();
    {
        wxMemoryDC memory(canvas);
        auto* cr = static_cast<cairo_t*>(memory.GetGraphicsContext()->GetNativeContext());
        const PangoFontDescription* font = TestFont().GetNativeFontInfo()->description;
        const auto layoutOf = [&](const wxString& text, const char* onlyFamily) {
            // The caller owns the returned layout and must unref it. Pango copies the text, so the
            // temporary UTF-8 buffer may go away after the call.
            PangoLayout* layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_text(layout, text.utf8_str().data(), -1);
            if (onlyFamily)
                SetInOneFamily(layout, onlyFamily);
            return layout;
        };
        // The sample stays in the normal font even when `family` is given, since the line heights
        // and baselines come from it and not from the substituted font.
        PangoLayout* sample = layoutOf(WidgetryTexts::LineHeightSample, nullptr);
        int sampleHeight = 0;
        pango_layout_get_pixel_size(sample, nullptr, &sampleHeight);
        const int ascent = PANGO_PIXELS(pango_layout_get_baseline(sample));
        g_object_unref(sample);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const DrawnLine& line : lines)
        {
            PangoLayout* layout = layoutOf(line.text, family);
            // Cairo's point is the baseline of the line. With top 4, height 20, sample height 18
            // and ascent 14, the baseline is at 4 + 20 - 18 + 14 = 20: spare height goes above the
            // text.
            cairo_move_to(cr, line.x, line.top + line.height - sampleHeight + ascent);
            // The first layout line is the whole text, because no width is set on the layout and
            // LinesOf has removed the leading line feed.
            pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
            g_object_unref(layout);
        }
    }
    return canvas.ConvertToImage();
}

// Ranges from 0 for white to 765 for black, summed over the three channels.
int Darkness(const wxImage& image, int x, int y)
{
    return 255 * 3 - image.GetRed(x, y) - image.GetGreen(x, y) - image.GetBlue(x, y);
}

// Pixels inked in either picture, and those whose ink differs by more than smoothing does.
void CompareInk(const wxImage& drawn, const wxImage& expected, int& inked, int& differing)
{
    inked = 0;
    differing = 0;
    // The size comes from `drawn` alone, so `expected` must be as large; both come from
    // BlankCanvas.
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
        {
            const int a = Darkness(drawn, x, y);
            const int b = Darkness(expected, x, y);
            // A faint trace of 60 or less is not ink. Darkness 100 against 350 counts as inked but
            // not as differing, while 100 against 450 counts as both. A differing pixel is thus
            // inked as well, so `differing` cannot exceed `inked`.
            inked += a > 60 || b > 60 ? 1 : 0;
            differing += std::abs(a - b) > 300 ? 1 : 0;
        }
}

// The name appears in failure messages only; the text must be valid UTF-8, as it goes through
// FromUTF8.
struct ShapingCase
{
    const char* name;
    const char* utf8;
};

const ShapingCase ShapingCases[] = {
    {"ligatures", "Is the office open? I am offline after five. The coffee waffle is difficult to find."},
    {"kerning pairs", "AV To Ta WAVE Yo LT AT"},
    {"Arabic", "مرحبا، هل المكتب مفتوح؟ لا"},
    {"Hebrew inside Latin", "Order שלום עולם 42 shipped"},
    {"CJK and Latin", "买家你好，order 12345 已发货。周末到！"},
    {"emoji sequences", "ok 👍🏽 👨‍👩‍👧 🇨🇳 done"},
    {"a long word that must break", "Pneumonoultramicroscopicsilicovolcanoconiosisofficewaffleaffluentdifficulty"},
};
} // namespace

// The history's and the editor's text paths draw every line as Pango draws it: ligatures,
// kerning, joined right-to-left forms in reading order and emoji sequences as one glyph, with
// no glyph out of place beyond smoothing.
TEST(ShapedTextTest, HistoryAndEditorDrawTextAsPangoDrawsIt)
{
    const std::pair<const char*, TextPath> paths[] = {{"history", DrawnByHistory}, {"editor", DrawnByEditor}};
    for (const ShapingCase& shaping : ShapingCases)
        for (const auto& path : paths)
        {
            std::vector<DrawnLine> lines;
            const wxImage drawn = DrawnBy(path.second, wxString::FromUTF8(shaping.utf8), lines);
            // Pango gets the lines as the path broke them, so this compares glyphs and their
            // places, not the choice of line breaks.
            const wxImage expected = DrawnByPango(lines);
            int inked = 0;
            int differing = 0;
            CompareInk(drawn, expected, inked, differing);
            // Two blank pictures would agree perfectly, so the comparison counts only if there is
            // enough ink.
            EXPECT_GT(inked, 100) << shaping.name;
            // The division is between integers: 2350 inked pixels allow 23 to differ.
            EXPECT_LE(differing, inked / 100) << path.first << ": " << shaping.name << ", " << differing << " of "
                                              << inked << " inked pixels differ";
        }
}

// With the real font both text paths end their lines after a blank: no English word is cut
// and no line starts with the blank it broke at.
TEST(ShapedTextTest, HistoryAndEditorWrapEnglishBetweenWords)
{
    const wxString content = "Is this difficult? I think this order can ship this week, the coffee waffle is difficult "
                             "to find and this is the last thing we need before the weekend.";
    const std::pair<const char*, TextPath> paths[] = {{"history", DrawnByHistory}, {"editor", DrawnByEditor}};
    for (const auto& path : paths)
    {
        std::vector<DrawnLine> lines;
        // Only the reported lines matter here, so the picture is dropped.
        DrawnBy(path.second, content, lines);
        ASSERT_GE(lines.size(), 3u) << path.first;
        // Joining the lines again shows that wrapping neither lost nor repeated a character, and
        // that the blanks at the breaks stayed in the text.
        wxString joined;
        for (size_t k = 0; k < lines.size(); ++k)
        {
            EXPECT_FALSE(lines[k].text.StartsWith(" ")) << path.first << " line " << k;
            // The last line ends where the text ends, so it needs no blank.
            if (k + 1 < lines.size())
                EXPECT_TRUE(lines[k].text.EndsWith(" ")) << path.first << " line " << k << ": " << lines[k].text;
            joined += lines[k].text;
        }
        EXPECT_EQ(joined, content) << path.first;
    }
}

// Pango sets a keycap's digit in a text font and leaves the frame empty; the history and the
// editor show the one glyph the emoji font has for the whole sequence.
TEST(ShapedTextTest, KeycapsAreOneGlyphOfTheEmojiFont)
{
    const std::pair<const char*, TextPath> paths[] = {{"history", DrawnByHistory}, {"editor", DrawnByEditor}};
    for (const char* keycaps : {"1️⃣", "#️⃣*️⃣", "0⃣9️⃣"})
        for (const auto& path : paths)
        {
            std::vector<DrawnLine> lines;
            const wxImage drawn = DrawnBy(path.second, wxString::FromUTF8(keycaps), lines);
            // The reference is forced into the emoji font because Pango's own choice of fonts
            // would split the sequence. The lines still come from the path under test.
            const wxImage expected = DrawnByPango(lines, "Noto Color Emoji");
            int inked = 0;
            int differing = 0;
            CompareInk(drawn, expected, inked, differing);
            EXPECT_GT(inked, 100) << keycaps;
            EXPECT_LE(differing, inked / 100) << path.first << ": " << keycaps << ", " << differing << " of " << inked
                                              << " inked pixels differ";
        }
}

namespace
{
// Holds a canvas, a DC on it and the layout DC over that. The members depend on one another in the
// order they are declared, so that order must stay.
struct ShapedFixture
{
    ShapedFixture() : canvas(BlankCanvas()), memory(canvas), dc(memory) { memory.SetFont(TestFont()); }

    // Lays `content` out on one line from (FlowLeft, FlowTop), with the caret at `caret`.
    MultiLineText LaidOut(const wxString& content, int caret = -1)
    {
        // The text is painted on the shared canvas as well, over whatever earlier calls left
        // there. Tests that call this should therefore read positions, not pixels.
        MultiLineText text(content);
        std::vector<int> heights;
        for (const wxSize& line : text.CalculateLines(dc, FlowWidth, FlowWidth, TestFont()))
            heights.push_back(line.GetHeight());
        lineHeights = heights;
        const wxColour black = *wxBLACK;
        TextFlowContext ctx(&dc, &lineHeights, &TestFont(), &black, &wxNullColour);
        ctx.left = FlowLeft;
        ctx.x = FlowLeft;
        ctx.top = FlowTop;
        ctx.width = FlowWidth;
        text.DrawLines(ctx, caret);
        return text;
    }

    // With `family`, the text is set in that font alone.
    PangoLayout* PangoLayoutOf(const wxString& content, const char* family = nullptr)
    {
        // The layout is created on the context of the same DC the text is measured with. The
        // caller must unref it.
        auto* cr = static_cast<cairo_t*>(memory.GetGraphicsContext()->GetNativeContext());
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, TestFont().GetNativeFontInfo()->description);
        pango_layout_set_text(layout, content.utf8_str().data(), -1);
        if (family)
            SetInOneFamily(layout, family);
        return layout;
    }

    // Where Pango puts the caret before character `index` of `content` laid out alone.
    int PangoCaretX(const wxString& content, size_t index, const char* family = nullptr)
    {
        // Pango wants a byte offset, so the characters before `index` are encoded and counted. In
        // "a👍🏽b" index 3 becomes 1 + 4 + 4 = 9. The strong position is used, which is where text
        // of the paragraph's main direction would be inserted.
        PangoLayout* layout = PangoLayoutOf(content, family);
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout, static_cast<int>(content.Left(index).utf8_str().length()), &strong,
                                    nullptr);
        g_object_unref(layout);
        return FlowLeft + PANGO_PIXELS(strong.x);
    }

    // The middle of where Pango shows character `index` of `content` laid out alone.
    int PangoMiddleX(const wxString& content, size_t index)
    {
        PangoLayout* layout = PangoLayoutOf(content);
        PangoRectangle shown;
        // For a right-to-left character Pango gives the right edge as x and a negative width, and
        // the sum still finds the middle: 30 pixels with a width of -10 give 25, plus FlowLeft.
        pango_layout_index_to_pos(layout, static_cast<int>(content.Left(index).utf8_str().length()), &shown);
        g_object_unref(layout);
        return FlowLeft + PANGO_PIXELS(shown.x + shown.width / 2);
    }

    // The width in whole pixels of `content` on a line of its own, without the left margin.
    int PangoWidth(const wxString& content)
    {
        PangoLayout* layout = PangoLayoutOf(content);
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        g_object_unref(layout);
        return width;
    }

    wxBitmap canvas;
    wxMemoryDC memory;
    LayoutDc dc;
    // Belongs to the latest LaidOut call, which replaces it and points its flow context at it.
    std::vector<int> lineHeights;
};

} // namespace

// The caret steps over a ligature and an emoji sequence whole, in the editor's keys and where
// a click puts it; it stands where Pango puts it.
TEST(ShapedTextTest, CaretStopsNeverFallInsideACluster)
{
    ShapedFixture fixture;
    struct Case
    {
        const char* name;
        wxString text;
        // The complete list of allowed caret positions in code points, ascending, with the start
        // and the end of the text.
        std::vector<size_t> stops;
        // Where Pango would put the caret with the text in this font alone.
        const char* pangoFamily = nullptr;
    };
    // The stops follow from the code points in each cluster. The family is three people and two
    // joiners, so the caret goes from 0 to 5, then past '!' to 6. The flag takes two and the
    // keycap three: 0, 2, 5. Lam and alef are two letters in one ligature, so there is no stop at
    // 2 between them.
    const Case cases[] = {
        {"skin tone", wxString::FromUTF8("a👍🏽b"), {0, 1, 3, 4}},
        {"family", wxString::FromUTF8("👨‍👩‍👧!"), {0, 5, 6}},
        {"flag and keycap", wxString::FromUTF8("🇨🇳1️⃣"), {0, 2, 5}, "Noto Color Emoji"},
        {"lam-alef", wxString::FromUTF8("aلا"), {0, 1, 3}},
    };
    for (const Case& c : cases)
    {
        MessageEditCtrlData style;
        style.textFont = TestFont();
        MessageEditCtrlTextItem item(c.text);
        item.CalculateLines(fixture.dc, FlowWidth, FlowWidth, style);
        // Walks from the start to the end as the right arrow key would, noting each stop. The loop
        // relies on NextCaretStop moving forward each time; a result that stood still would never
        // end it.
        std::vector<size_t> forward{0};
        for (int at = 0; at < item.GetCaretMaxPosition();)
            forward.push_back(static_cast<size_t>(at = item.NextCaretStop(at, true)));
        EXPECT_EQ(forward, c.stops) << c.name;
        // The same walk from the end; stops are put in at the front, so the list comes out
        // ascending and can be compared with the same expectation.
        std::vector<size_t> back{c.text.length()};
        for (int at = item.GetCaretMaxPosition(); at > 0;)
            back.insert(back.begin(), static_cast<size_t>(at = item.NextCaretStop(at, false)));
        EXPECT_EQ(back, c.stops) << c.name;

        MultiLineText text = fixture.LaidOut(c.text);
        // All the positions below are read from the first line, so the text must not wrap.
        ASSERT_EQ(text.lineRects.size(), 1u) << c.name;
        const wxRect line = text.lineRects[0];
        // Tries a click at each pixel column of the line. For the skin tone text an answer of 2,
        // between the hand and its colour, would fail.
        for (int x = line.x; x < line.GetRight(); ++x)
        {
            const int index = text.GetCaretIndexAt(wxPoint(x, line.y + 2), fixture.dc, TestFont(), false);
            EXPECT_NE(std::find(c.stops.begin(), c.stops.end(), static_cast<size_t>(index)), c.stops.end())
                << c.name << " at x " << x << " gave " << index;
        }
        for (const size_t stop : c.stops)
        {
            // The caret position is found while the lines are drawn, so the text is laid out anew
            // for each stop.
            const MultiLineText placed = fixture.LaidOut(c.text, static_cast<int>(stop));
            EXPECT_EQ(placed.caretX, fixture.PangoCaretX(c.text, stop, c.pangoFamily)) << c.name << " before " << stop;
        }
    }
}

// A click on either half of a ligature or an emoji sequence selects it whole; a drag over
// mixed directions selects, in reading order, the characters between the two points.
TEST(ShapedTextTest, SelectionsTakeClustersWholeAndFollowReadingOrder)
{
    ShapedFixture fixture;
    for (const wxString& cluster : {wxString::FromUTF8("لا"), wxString::FromUTF8("👍🏽"), wxString::FromUTF8("🇨🇳")})
    {
        // The second copy gives the selection something to spill into. As both are alike, the
        // expected string holds whichever of them stands at the left edge.
        MultiLineText text = fixture.LaidOut(cluster + " " + cluster);
        const wxRect line = text.lineRects[0];
        const int width = fixture.PangoWidth(cluster);
        // One point near each end of the cluster: with a width of 20 the clicks fall at offsets 1
        // and 18, on either side of its middle.
        for (const int x : {line.x + 1, line.x + width - 2})
        {
            // Both ends of the selection are the same point, which is how a plain click is
            // expressed.
            ASSERT_TRUE(text.Select(wxPoint(x, line.y + 3), wxPoint(x, line.y + 3), fixture.dc, TestFont()));
            EXPECT_EQ(text.GetSelectedText(), cluster) << "click at " << x - line.x;
        }
    }

    // "ab " then the Hebrew run shown right to left, then " cd".
    const wxString mixed = wxString::FromUTF8("ab אבג cd");
    MultiLineText text = fixture.LaidOut(mixed);
    const wxRect line = text.lineRects[0];
    // Aiming at the middle of a character keeps rounding from pushing the point onto its
    // neighbour.
    const auto middleOf = [&](size_t index) { return fixture.PangoMiddleX(mixed, index); };
    struct Drag
    {
        // Both are indexes into `mixed`, and the characters at both ends belong to the expected
        // selection.
        size_t from;
        size_t to;
        const char* selected;
    };
    // ג (5) shows leftmost of its run, א (3) rightmost.
    const Drag drags[] = {{5, 7, "ג c"}, {1, 4, "b אב"}, {3, 8, "אבג cd"}};
    // The drag from 1 to 4 takes indexes 1 to 4: b, the blank, א and ב. On screen it also passes
    // over ג, which stands between the blank and ב, yet ג has index 5 and stays out.
    for (const Drag& drag : drags)
    {
        const wxPoint from(middleOf(drag.from), line.y + 3);
        const wxPoint to(middleOf(drag.to), line.y + 3);
        text.Select(from, to, fixture.dc, TestFont());
        EXPECT_EQ(text.GetSelectedText(), wxString::FromUTF8(drag.selected)) << drag.from << " to " << drag.to;
    }
}

// Backspace and Delete take a whole cluster away, never one code point of it.
TEST(ShapedTextTest, BackspaceAndDeleteRemoveAWholeCluster)
{
    ShapedFixture fixture;
    // The plain "b" is the control case, in which a cluster is a single code point.
    for (const char* cluster : {"👍🏽", "👨‍👩‍👧", "🇨🇳", "1️⃣", "لا", "b"})
        for (const bool forward : {false, true})
        {
            MessageEditCtrlData data;
            data.textFont = TestFont();
            data.InsertText("a" + wxString::FromUTF8(cluster) + "c");
            data.CalculateLines(fixture.dc, FlowWidth, 2);
            // From the end, one step left puts the caret between the cluster and "c", ready for
            // Backspace. Delete needs it in front of the cluster, one more step away, which works
            // only if that step crosses the whole cluster.
            data.MoveCaretToEnd();
            data.MoveCaretLeft();
            if (forward)
                data.MoveCaretLeft();
            data.Delete(forward);
            // An empty item list or an item of another type throws here, so the test fails instead
            // of reading a wrong object.
            const auto& text = dynamic_cast<MessageEditCtrlTextItem&>(*data.items.at(0));
            EXPECT_EQ(text.GetText(), "ac") << cluster << (forward ? ", delete" : ", backspace");
            // Either key leaves the caret between "a" and "c", after one character.
            EXPECT_EQ(text.caret, 1) << cluster << (forward ? ", delete" : ", backspace");
        }
}

// A selection inside a right-to-left run leaves the run as Pango shapes it whole: the same
// glyphs at the same places, those selected in the selection's colours.
TEST(ShapedTextTest, ASelectionInsideARightToLeftRunKeepsItsShapes)
{
    ShapedFixture fixture;
    const wxString line = wxString::FromUTF8("ab مرحبا بكم cd");
    SingleLineText text(line);
    text.rect = wxRect(FlowLeft, FlowTop, FlowWidth, 40);
    // The selection runs from the second letter of the first Arabic word to just after the first
    // letter of the second. Both ends cut between letters of a word, where shaping the pieces
    // apart could change their joined forms.
    text.selStart = 4;
    text.selEnd = 10;
    text.Draw(fixture.dc, FlowLeft, FlowTop, TestFont(), *wxBLACK);
    // The bitmap is taken out of the DC before its pixels are read.
    fixture.memory.SelectObject(wxNullBitmap);
    const wxImage drawn = fixture.canvas.ConvertToImage();

    wxBitmap reference = BlankCanvas();
    // The x spans of the selection on the canvas. There can be several, since characters adjacent
    // in the string may stand apart on screen when directions mix.
    std::vector<std::pair<int, int>> selected;
    int lineHeight = 0;
    {
        wxMemoryDC memory(reference);
        auto* cr = static_cast<cairo_t*>(memory.GetGraphicsContext()->GetNativeContext());
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, TestFont().GetNativeFontInfo()->description);
        const wxScopedCharBuffer utf8 = line.utf8_str();
        pango_layout_set_text(layout, utf8.data(), -1);
        pango_layout_get_pixel_size(layout, nullptr, &lineHeight);
        int* ranges = nullptr;
        int count = 0;
        // Pango takes byte offsets and returns pairs of left and right edges in its own units.
        // Arabic letters take two bytes each, so characters 4 and 10 are bytes 5 and 16. The array
        // belongs to the caller and holds two numbers for each range counted.
        pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(layout, 0),
                                       static_cast<int>(line.Left(4).utf8_str().length()),
                                       static_cast<int>(line.Left(10).utf8_str().length()), &ranges, &count);
        for (int i = 0; i < count; ++i)
            selected.emplace_back(FlowLeft + PANGO_PIXELS(ranges[2 * i]), FlowLeft + PANGO_PIXELS(ranges[2 * i + 1]));
        g_free(ranges);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, FlowLeft, FlowTop);
        // The reference is the whole line in black without a selection, shaped in one piece.
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
    }
    const wxImage expected = reference.ConvertToImage();
    // Without a span no pixel would count as selected and the test would compare ordinary text
    // only.
    ASSERT_FALSE(selected.empty());

    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    // The right edge of a span is outside it, and rows below the line height are never part of the
    // selection.
    const auto inSelection = [&](int x, int y) {
        return y < FlowTop + lineHeight && std::any_of(selected.begin(), selected.end(),
                           [x](const std::pair<int, int>& r) { return r.first <= x && x < r.second; });
    };
    // How far a pixel is from the background toward the text colour where it stands.
    const auto coverage = [](const wxImage& image, int x, int y, const wxColour& back, const wxColour& fore) {
        // Gives 0 at the background and 1 at the text colour: from white to black, a value of 51
        // is (51 - 255) / (0 - 255) = 0.8. A channel equal in both colours says nothing, so it
        // adds 0 and is left out of the divisor; the two colours must differ in at least one
        // channel.
        const auto channel = [&](int value, int b, int f) { return f == b ? 0.0 : double(value - b) / (f - b); };
        return (channel(image.GetRed(x, y), back.Red(), fore.Red()) +
                channel(image.GetGreen(x, y), back.Green(), fore.Green()) +
                channel(image.GetBlue(x, y), back.Blue(), fore.Blue())) /
               ((back.Red() != fore.Red()) + (back.Green() != fore.Green()) + (back.Blue() != fore.Blue()));
    };
    int inked = 0;
    int differing = 0;
    int highlighted = 0;
    for (int y = FlowTop; y < FlowTop + 30; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
        {
            const bool chosen = inSelection(x, y);
            // Selected pixels are measured between the highlight colours and the rest between
            // white and black. The same glyph edge thus gives about the same share in both
            // pictures, although the colours differ.
            const double shown = chosen ? coverage(drawn, x, y, highlight, highlightText)
                                        : coverage(drawn, x, y, *wxWHITE, *wxBLACK);
            const double wanted = coverage(expected, x, y, *wxWHITE, *wxBLACK);
            // Counts pixels in the selection whose colour is nearly the highlight background
            // itself, which shows that the background was painted and not just the text
            // recoloured.
            highlighted += chosen && std::abs(coverage(drawn, x, y, *wxWHITE, highlight)) > 0.9 ? 1 : 0;
            // A pixel is ink when it is more than halfway to the text colour, and it differs when
            // just one of the pictures says so.
            inked += shown > 0.5 || wanted > 0.5 ? 1 : 0;
            differing += (shown > 0.5) != (wanted > 0.5) ? 1 : 0;
        }
    EXPECT_GT(inked, 100);
    EXPECT_GT(highlighted, 50) << "the selection shows";
    // One pixel in fifty may differ, so 1000 inked pixels allow 20.
    EXPECT_LE(differing, inked / 50) << differing << " of " << inked << " inked pixels differ";
}
