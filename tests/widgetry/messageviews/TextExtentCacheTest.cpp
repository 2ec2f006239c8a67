#include "LayoutDc.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlData.h"
#include "TextExtentCache.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(measurer.measured, std::vector<std::string>{"d ryun"});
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
