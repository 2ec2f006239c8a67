#include "LayoutDc.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlData.h"
#include "MessageEditCtrlTextItem.h"
#include "PiecewiseMeasurement.h"
#include "TextExtentCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Fixed metrics that note every text they measure; they name their conditions only when given.
class CountingMeasurer : public TextMeasurer
{
public:
    CountingMeasurer(int charWidth, const wxString& conditions) : charWidth(charWidth), conditions(conditions) {}

    wxSize GetTextExtent(const wxString& text) const override
    {
        return wxSize(charWidth * static_cast<int>(text.length()), 12);
    }
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        measured.push_back(text.ToStdString());
        measuredCharacters += text.length();
        std::vector<int> widths;
        for (size_t i = 1; i <= text.length(); ++i)
            widths.push_back(charWidth * static_cast<int>(i));
        return widths;
    }
    int GetLineHeight() const override { return 12; }
    wxString MeasuringConditions() const override { return conditions; }

    int charWidth;
    wxString conditions;
    mutable std::vector<std::string> measured;
    mutable size_t measuredCharacters = 0;
};

// Two paragraphs, an image, a run, an image and a run; the caret at the end.
void FillCacheTestContent(MessageEditCtrlData& data)
{
    data.InsertText("first paragraph\nsecond");
    for (const char* run : {"third run", "fourth"})
    {
        auto image = std::make_shared<MessageEditCtrlBitmapItem>(MessageEditCtrlBitmapItem::RemoteKind);
        image->displaySize = wxSize(30, 20);
        data.ReplaceWithItem(image);
        data.InsertText(run);
    }
}

std::vector<int> FreshLineHeights(int charWidth, void (*edit)(MessageEditCtrlData&))
{
    CountingMeasurer measurer(charWidth, "fresh");
    LayoutDc layout(measurer);
    MessageEditCtrlData data;
    FillCacheTestContent(data);
    edit(data);
    data.CalculateLines(layout, 60, 2);
    return data.lineHeights;
}

void TypeInThirdRun(MessageEditCtrlData& data)
{
    data.MoveCaretToEnd();
    for (int i = 0; i < 9; ++i)
        data.MoveCaretLeft();
    data.InsertText("y");
}

void NoEdit(MessageEditCtrlData&) {}
} // namespace

TEST(EditLayoutCache, TypingMeasuresOnlyTheParagraphTypedIntoAndLaysOutAsAFreshModel)
{
    CountingMeasurer measurer(6, "fixed 6");
    LayoutDc layout(measurer);
    MessageEditCtrlData data;
    FillCacheTestContent(data);
    data.CalculateLines(layout, 60, 2);
    measurer.measured.clear();

    TypeInThirdRun(data);
    data.CalculateLines(layout, 60, 2);
    EXPECT_EQ(measurer.measured, std::vector<std::string>{"third ryun"});
    EXPECT_EQ(data.lineHeights, FreshLineHeights(6, &TypeInThirdRun));

    // The paint lays out again and places every character: all of it is known by now. Only
    // the caret's line is asked where the caret shows in it, once.
    measurer.measured.clear();
    data.Draw(layout, 70, 0, false);
    EXPECT_EQ(measurer.measured, std::vector<std::string>{"third ryun"});
    measurer.measured.clear();
    data.Draw(layout, 70, 0, false);
    EXPECT_TRUE(measurer.measured.empty());
}

TEST(EditLayoutCache, MeasurementsAreKeptOnlyUnderTheConditionsTheyWereTakenIn)
{
    MessageEditCtrlData data;
    FillCacheTestContent(data);
    CountingMeasurer narrow(6, "fixed 6");
    LayoutDc narrowLayout(narrow);
    data.CalculateLines(narrowLayout, 60, 2);

    CountingMeasurer wide(20, "fixed 20");
    LayoutDc wideLayout(wide);
    data.CalculateLines(wideLayout, 60, 2);
    EXPECT_EQ(data.lineHeights, FreshLineHeights(20, &NoEdit)) << "other conditions measure again";

    CountingMeasurer unnamed(6, wxString());
    LayoutDc unnamedLayout(unnamed);
    data.CalculateLines(unnamedLayout, 60, 2);
    data.CalculateLines(unnamedLayout, 60, 2);
    EXPECT_EQ(unnamed.measured.size(), 2 * narrow.measured.size()) << "no conditions, nothing kept";
}

TEST(EditLayoutCache, TextLeftUnusedForFourLayoutsIsDropped)
{
    CountingMeasurer measurer(6, "fixed 6");
    TextExtentCache cache;
    cache.PartialExtents("c", "kept", measurer);
    cache.PartialExtents("c", "gone", measurer);
    cache.EndLayout();
    for (int layout = 0; layout < 4; ++layout)
    {
        cache.PartialExtents("c", "kept", measurer);
        cache.EndLayout();
    }
    measurer.measured.clear();
    EXPECT_EQ(cache.PartialExtents("c", "kept", measurer), (std::vector<int>{6, 12, 18, 24}));
    cache.PartialExtents("c", "gone", measurer);
    cache.PartialExtents("other", "kept", measurer);
    EXPECT_EQ(measurer.measured, (std::vector<std::string>{"gone", "kept"}));
}

namespace
{
// A long line of CJK and Latin words in an order that never repeats, the shape of what a buyer
// may paste (a repeating text would find its pieces in the cache whatever they are).
wxString LongMixedLine(size_t length)
{
    const wxString words[] = {wxString::FromUTF8("请问"), "when", wxString::FromUTF8("这件商品"), "will", "it",
                              "ship?", wxString::FromUTF8("什么时候发货"), "offline", "waffle", "AV"};
    wxString line;
    unsigned int state = 12345;
    while (line.length() < length)
    {
        state = state * 1103515245u + 12345u;
        line += words[(state >> 16) % 10];
        if ((state >> 8) % 3 != 0)
            line += ' ';
    }
    line.Truncate(length);
    return line;
}

// A long line of letters without a space, where no cut falls between clusters for sure.
wxString LongLetterLine(size_t length)
{
    wxString line;
    unsigned int state = 54321;
    while (line.length() < length)
    {
        state = state * 1103515245u + 12345u;
        line += static_cast<char>('a' + (state >> 16) % 26);
    }
    return line;
}

// A phrase again and again: cuts chosen by the characters fall in step with the phrase, and
// after an edit may never fall where they fell before.
wxString LongRepeatingLine(size_t length)
{
    const wxString phrase = wxString::FromUTF8("请问这件商品什么时候发货 when will it ship? ");
    wxString line;
    while (line.length() < length)
        line += phrase;
    line.Truncate(length);
    return line;
}

std::vector<int> PlainExtents(const wxString& piece)
{
    std::vector<int> extents;
    int reached = 0;
    for (const wxUniChar c : piece)
        extents.push_back(reached += c.GetValue() < 0x80 ? 6 : 12);
    return extents;
}

// Widths that show where the pieces were cut: a piece's first character is one pixel wider,
// as kerning against nothing would make it.
std::vector<int> PieceSensitiveExtents(const wxString& piece)
{
    std::vector<int> extents;
    int reached = 1;
    for (const wxUniChar c : piece)
        extents.push_back(reached += c.GetValue() < 0x80 ? 6 : 12);
    return extents;
}

std::vector<int> FreshPiecewiseExtents(const wxString& text, const PiecewiseMeasurement::MeasurePiece& measure)
{
    PiecewiseMeasurement fresh;
    return fresh.Measure(text, measure);
}

struct LongLineEdit
{
    const char* name;
    size_t at;
    size_t removed;
    const char* inserted;
};
} // namespace

TEST(EditLayoutCache, AnEditedLongLineMeasuresOnlyThePiecesNearTheEditAndAgreesWithAFreshMeasuring)
{
    const LongLineEdit edits[] = {
        {"a character typed in the middle", 10000, 0, "y"},
        {"a character removed in the middle", 10000, 1, ""},
        {"a word typed at the start", 0, 0, "hello "},
        {"characters typed at the end", 20000, 0, "ok?"},
        {"the last characters removed", 19990, 10, ""},
        {"a run without any cut replacing a stretch", 5000, 3000, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"a space typed between letters, a new cut", 12001, 0, " "},
    };
    // Where cuts chosen by the characters keep missing the old ones, the pieces end at old cuts:
    // the extents there agree with a fresh measuring where the cuts make no difference.
    struct Original
    {
        const char* kind;
        wxString text;
        PiecewiseMeasurement::MeasurePiece measure;
    };
    const Original originals[] = {{"words", LongMixedLine(20000), &PieceSensitiveExtents},
                                  {"letters only", LongLetterLine(20000), &PieceSensitiveExtents},
                                  {"a repeating phrase", LongRepeatingLine(20000), &PlainExtents}};
    for (const Original& original : originals)
        for (const LongLineEdit& edit : edits)
        {
            const std::string name = std::string(edit.name) + " in " + original.kind;
            PiecewiseMeasurement pieces;
            pieces.Measure(original.text, original.measure);
            ASSERT_GT(pieces.PiecesMeasured(), 20u) << "a first measuring measures every piece";
            wxString edited = original.text;
            edited.replace(edit.at, edit.removed, wxString::FromUTF8(edit.inserted));
            const std::vector<int> extents = pieces.Measure(edited, original.measure);
            EXPECT_EQ(extents, FreshPiecewiseExtents(edited, original.measure)) << name;
            EXPECT_LE(pieces.PiecesMeasured(), 10u) << name;
            EXPECT_EQ(pieces.Measure(edited, original.measure), extents) << name;
            EXPECT_EQ(pieces.PiecesMeasured(), 0u) << name << ": the same text again measures nothing";
        }
}

TEST(EditLayoutCache, AKeyInALongLineMeasuresAFewPiecesAndLaysOutAsAFreshModel)
{
    CountingMeasurer measurer(6, "fixed 6");
    LayoutDc layout(measurer);
    MessageEditCtrlData data;
    data.InsertText(LongMixedLine(50000));
    data.MoveCaretToStart();
    for (int i = 0; i < 25000; ++i)
        data.MoveCaretRight();
    data.CalculateLines(layout, 400, 2);
    EXPECT_EQ(measurer.measuredCharacters, 50000u);
    for (const char* key : {"typed", "removed"})
    {
        measurer.measuredCharacters = 0;
        if (std::string(key) == "typed")
            data.InsertText("y");
        else
            data.Delete(false);
        data.CalculateLines(layout, 400, 2);
        data.Draw(layout, 410, 0, false);
        EXPECT_LE(measurer.measuredCharacters, 4096u) << key << ": a few pieces, not the line";

        MessageEditCtrlData fresh;
        fresh.InsertText(dynamic_cast<MessageEditCtrlTextItem&>(*data.items.front()).GetText());
        fresh.CalculateLines(layout, 400, 2);
        EXPECT_EQ(data.lineHeights, fresh.lineHeights) << key;
    }
}

namespace
{
// What the editor shows of a model: its lines, its single text's line ranges and its caret.
struct ShownModel
{
    std::vector<int> lineHeights;
    std::vector<std::pair<size_t, size_t>> ranges;
    wxPoint caret;
    int caretHeight = 0;

    bool operator==(const ShownModel& other) const
    {
        return lineHeights == other.lineHeights && ranges == other.ranges && caret == other.caret &&
               caretHeight == other.caretHeight;
    }
};

// A layout beside the scroll bar and the paint, as the window does after each change.
ShownModel Show(MessageEditCtrlData& data, LayoutDc& layout)
{
    data.CalculateLines(layout, 400, 2);
    data.Draw(layout, 410, 0, false);
    ShownModel shown;
    shown.lineHeights = data.lineHeights;
    const auto& text = dynamic_cast<MessageEditCtrlTextItem&>(*data.items.front()).text;
    shown.ranges.assign(text.lineRanges.begin(), text.lineRanges.end());
    data.GetCaretPoint(shown.caret, shown.caretHeight);
    return shown;
}

ShownModel ShowFresh(const wxString& text, int caret)
{
    CountingMeasurer measurer(6, "fixed 6");
    LayoutDc layout(measurer);
    MessageEditCtrlData fresh;
    fresh.InsertText(text);
    fresh.MoveCaretToStart();
    for (int i = 0; i < caret; ++i)
        fresh.MoveCaretRight();
    return Show(fresh, layout);
}
} // namespace

// Keys and a paste in a long line, each shown before the next as the window shows them: the
// text, its lines and the caret's place are those of a model that held the result from the
// start. The backspaces pass at least one edge of the pieces the line is measured in.
TEST(EditLayoutCache, EditsInALongLineShowTheTextAndTheCaretWhereAFreshModelDoes)
{
    struct EditCase
    {
        const char* name;
        int keys;
        std::function<void(MessageEditCtrlData&, wxString&, int&)> key;
    };
    const EditCase cases[] = {
        {"typing in the middle", 12,
         [](MessageEditCtrlData& data, wxString& expected, int& caret) {
             data.InsertText("w");
             expected.insert(caret++, "w");
         }},
        {"a paste of lines", 1,
         [](MessageEditCtrlData& data, wxString& expected, int& caret) {
             const wxString pasted = LongMixedLine(700) + "\nsecond line\n\n" + LongMixedLine(300);
             data.InsertText(pasted);
             expected.insert(caret, pasted);
             caret += static_cast<int>(pasted.length());
         }},
        {"backspaces over a piece's edge", 520,
         [](MessageEditCtrlData& data, wxString& expected, int& caret) {
             data.Delete(false);
             expected.erase(--caret, 1);
         }},
    };
    for (const EditCase& c : cases)
    {
        CountingMeasurer measurer(6, "fixed 6");
        LayoutDc layout(measurer);
        MessageEditCtrlData data;
        wxString expected = LongMixedLine(3000);
        int caret = 1500;
        data.InsertText(expected);
        data.MoveCaretToStart();
        for (int i = 0; i < caret; ++i)
            data.MoveCaretRight();
        Show(data, layout);
        for (int key = 0; key < c.keys; ++key)
        {
            c.key(data, expected, caret);
            const ShownModel shown = Show(data, layout);
            ASSERT_EQ(dynamic_cast<MessageEditCtrlTextItem&>(*data.items.front()).GetText(), expected) << c.name;
            ASSERT_EQ(data.items.front()->caret, caret) << c.name << ", key " << key;
            ASSERT_TRUE(shown == ShowFresh(expected, caret)) << c.name << ", key " << key;
        }
    }
}
