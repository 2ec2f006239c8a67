/*
 * Drives a VHeightListBox in a real frame with synthetic keys, mouse events, sort ticks and
 * paints, and checks highlight, selection, order and scrolling as well as how much work a layout
 * takes. Rows mostly carry a ListTestTag, from which Names() reads the order back. Layout is lazy:
 * adds, deletes and changes wait until the size is next asked for or the list is next painted. The
 * cases for long lists therefore take GetLayoutCount or RowLayoutCount before a step and compare
 * it afterwards.
 */
#include "ListTestSupport.h"
#include "PixelHeightFont.h"
#include "TestFolders.h"
#include "VHeightListBox.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cctype>
#include <string>
#include <vector>

// Republishes members of the list, so that the cases can read the highlight, the scroll offset and
// the place of a row, and can count row layouts. It adds no state of its own.
class ProbedVHeightListBox : public VHeightListBox
{
public:
    using VHeightListBox::VHeightListBox;
    using VHeightListBox::HighlightIndex;
    using VHeightListBox::IsSortTimerRunning;
    using VHeightListBox::RowLayoutCount;
    using VHeightListBox::RowRect;
    using VHeightListBox::ScrollOffset;
    using VHeightListBox::SetScrollY;

    wxImage PaintNow()
    {
        return ListTestPaint(*this, [this](wxDC& dc) { DoPaint(dc); });
    }

    // Hands the key straight to the list, so the window needs no keyboard focus. In the cases
    // below the answer is 1 for a key the list used and -1 for one it left alone.
    int Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        return ProcessKeyDown(event);
    }
};

// Holds a new frame and list for a case, with the list 200 pixels high, so that about five rows of
// 40 pixels fit and six already scroll.
class VHeightListBoxTest : public ::testing::Test
{
protected:
    // With a 30-pixel state image and 5-pixel paddings every row is 40 pixels tall.
    static constexpr int RowHeight = 40;
    static constexpr unsigned None = static_cast<unsigned>(-1);

    void SetUp() override
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        frame = new wxFrame(nullptr, wxID_ANY, "variable-height list", wxPoint(0, 0), wxSize(320, 400));
        list = new ProbedVHeightListBox(frame, wxID_ANY, wxPoint(0, 0), wxSize(240, 200), wxVSCROLL);
        // Bound on the frame, so an event counts only if it gets from the list to the parent
        // window.
        for (auto type : {VHEIGHT_LIST_BOX_ITEM_SELECTED, VHEIGHT_LIST_BOX_ITEM_DCLICK,
                          VHEIGHT_LIST_BOX_ITEM_RIGHT_UP, VHEIGHT_LIST_BOX_ITEM_STAR})
            frame->Bind(type, [this](VHeightListBoxEvent& event) {
                seen.push_back({event.GetEventType(), event.GetItem()});
            });
        frame->Show();
    }

    void TearDown() override { frame->Destroy(); }

    // Adds rows tagged a, b, c and so on, all in state 0, and paints them so that mouse events
    // find them. The tags are single letters, so `count` should stay within 26.
    void AddRows(int count, bool withStateImage = true)
    {
        // In follow mode a row takes state 2 * row, or 2 * row + 1 under the mouse. An image for
        // all states below 2 * count keeps the rows at 40 pixels whichever state they are in.
        for (int state = 0; state < 2 * count; ++state)
            if (withStateImage)
                list->SetItemStateBitmap(state, ListTestSquare(30, *wxBLUE));
        for (int row = 0; row < count; ++row)
            list->AddItem(wxString::Format("row %d", row), 0, new ListTestTag(std::string(1, char('a' + row))));
        list->PaintNow();
    }

    // Joins the tags in row order, so one string shows the whole order. It reads the tag of every
    // row, so it must not be called while a row has null data.
    std::string Names() const
    {
        std::string names;
        for (unsigned row = 0; row < list->GetCount(); ++row)
            names += static_cast<ListTestTag*>(list->GetItemData(row))->name;
        return names;
    }

    struct Seen
    {
        wxEventType type;
        unsigned item;
    };
    wxFrame* frame = nullptr;
    ProbedVHeightListBox* list = nullptr;
    std::vector<Seen> seen;
};

TEST_F(VHeightListBoxTest, UpAndDownWrapAroundAndScrollToTheEnds)
{
    // Six rows take 240 pixels and overflow the 200-pixel list, so that reaching an end really has
    // to scroll.
    AddRows(6);
    ASSERT_EQ(list->RowRect(1).y, RowHeight);
    list->ScrollToBottom();
    list->PaintNow();
    list->SetHighlightItem(5);

    EXPECT_EQ(list->Key(WXK_DOWN), 1);
    EXPECT_EQ(list->HighlightIndex(), 0u);
    EXPECT_EQ(list->ScrollOffset(), 0);

    // Brings the painted rows in line with the new offset before the highlight wraps the other
    // way.
    list->PaintNow();
    EXPECT_EQ(list->Key(WXK_UP), 1);
    EXPECT_EQ(list->HighlightIndex(), 5u);
    EXPECT_TRUE(list->AtBottom());
    EXPECT_TRUE(seen.empty()) << "moving the highlight selects nothing";
}

TEST_F(VHeightListBoxTest, DownContinuesFromTheRowLastHovered)
{
    AddRows(4);
    // y = 2 * 40 + 5 = 85 lies in row 2, which covers 80 to 119. The hover moves the highlight
    // without a click, and Down goes on from there to row 3.
    MouseAt(list, wxEVT_MOTION, wxPoint(100, 2 * RowHeight + 5));
    EXPECT_EQ(list->HighlightIndex(), 2u);
    list->Key(WXK_DOWN);
    EXPECT_EQ(list->HighlightIndex(), 3u);
}

TEST_F(VHeightListBoxTest, EnterSelectsTheHighlightedRowOnlyThroughTheEvent)
{
    AddRows(4);
    // Selection and highlight are separate: row 0 is selected while row 2 is highlighted.
    list->SetSelection(0);
    list->SetHighlightItem(2);
    EXPECT_EQ(list->Key(WXK_RETURN), 1);
    EXPECT_EQ(list->Key(WXK_NUMPAD_ENTER), 1);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, VHEIGHT_LIST_BOX_ITEM_SELECTED);
    EXPECT_EQ(seen[0].item, 2u);
    // Enter reports row 2 but leaves the selection at row 0, so a host that wants the row selected
    // has to do that in its handler.
    EXPECT_EQ(list->GetSelection(), 0u);
    EXPECT_EQ(list->Key('A'), -1);
}

TEST_F(VHeightListBoxTest, AnEmptyListUsesNoKeyAndSurvivesTheScrollCalls)
{
    for (int key : {WXK_UP, WXK_DOWN, WXK_RETURN, WXK_ESCAPE})
        EXPECT_EQ(list->Key(key), -1) << key;
    // No row has these indexes in an empty list; the calls have to return without moving the
    // scroll offset from 0.
    list->ScrollToUpSelection(0);
    list->ScrollToDownSelection(1);
    list->PostScrollToUpSelection(0);
    list->PostScrollToDownSelection(0);
    EXPECT_FALSE(list->IsVisibleInScreen(0));
    EXPECT_EQ(list->ScrollOffset(), 0);
}

TEST_F(VHeightListBoxTest, APressOnAStarSendsOnlyTheStar)
{
    // The rows are all added in state 0, so this one image gives each of them a star.
    list->SetItemStateStarBitmap(0, ListTestSquare(10, *wxYELLOW));
    AddRows(3);
    list->SetSelection(0);
    const wxRect row1 = list->RowRect(1);
    // The 10-pixel star starts after 5 pixels of padding and covers 5 to 14 both ways, so 7 is
    // inside it. The second press, at x = 150, is well beside it.
    HoverAndClickAt(list, wxPoint(7, row1.y + 7));
    HoverAndClickAt(list, wxPoint(150, row1.y + 20));

    // Two presses give two events, so the press on the star did not send a selection as well.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, VHEIGHT_LIST_BOX_ITEM_STAR);
    EXPECT_EQ(seen[0].item, 1u);
    EXPECT_EQ(seen[1].type, VHEIGHT_LIST_BOX_ITEM_SELECTED) << "a press beside the star selects";
    EXPECT_EQ(seen[1].item, 1u);
    EXPECT_EQ(list->GetSelection(), 1u);
}

TEST_F(VHeightListBoxTest, FollowModeGivesTheHoveredRowTheOddState)
{
    AddRows(3);
    list->SetItemTextColor(*wxRED);
    list->SetItemHilitedSelect(true);
    MouseAt(list, wxEVT_MOTION, wxPoint(100, RowHeight + 5));

    EXPECT_EQ(list->GetItemState(0), 0);
    // The hovered row 1 gets 2 * 1 + 1 = 3, while rows 0 and 2 keep the even states 0 and 4.
    EXPECT_EQ(list->GetItemState(1), 3);
    EXPECT_EQ(list->GetItemState(2), 4);
}

TEST_F(VHeightListBoxTest, ABadgeOverNinetyNineEntersTheRowHeight)
{
    list->SetItemFonts(wxNullFont, wxNullFont, PixelHeightFont::Make("Sans", 40, wxFONTWEIGHT_NORMAL));
    // Without state images the height comes from the texts and the badge, so the 40-pixel badge
    // font can decide it.
    AddRows(2, false);
    list->SetItemBadge(1, 100);
    list->UpdateItems();
    list->PaintNow();
    // The 40-pixel font and 5 pixels of padding above and below make at least 50; row 0 has no
    // badge and stays lower.
    EXPECT_GE(list->RowRect(1).height, 40 + 10);
    EXPECT_LT(list->RowRect(0).height, list->RowRect(1).height);
}

TEST_F(VHeightListBoxTest, AnEmptyListShowsItsEmptyText)
{
    // Looks for a dark pixel in the area where the text starts, leaving out the 5 pixels of
    // padding. The picture is cleared to white, so a red value below 128 means that something was
    // drawn.
    const auto inked = [](const wxImage& image) {
        for (int y = 5; y < 25; ++y)
            for (int x = 5; x < 120; ++x)
                if (image.GetRed(x, y) < 128)
                    return true;
        return false;
    };
    // Checked before the text is set, to show that nothing else puts dark pixels in that area.
    EXPECT_FALSE(inked(list->PaintNow()));
    list->SetEmptyText(wxString::FromUTF8("暂无联系人 none"));
    EXPECT_TRUE(inked(list->PaintNow()));
}

TEST_F(VHeightListBoxTest, WrappedTitlesCountInTheHeightSoTheLastRowCanBeReached)
{
    AddRows(5);
    for (unsigned row = 0; row < 5; ++row)
        list->SetItemText(row, wxString('W', 60));
    list->EnableWrap(true, false);
    // The wrapped heights have to be known before ScrollToBottom; an offset worked out from
    // 40-pixel rows would stop short of the last row.
    list->UpdateItems();
    list->ScrollToBottom();
    list->PaintNow();

    const wxRect last = list->RowRect(4);
    EXPECT_GT(last.height, RowHeight) << "the title wraps";
    // GetBottom of a wxRect is the last row of pixels inside it, hence height - 1 here and + 1 in
    // the check that rows follow one another without gap or overlap.
    EXPECT_LE(last.GetBottom(), list->GetClientSize().GetHeight() - 1);
    for (unsigned row = 1; row < 5; ++row)
        EXPECT_EQ(list->RowRect(row).y, list->RowRect(row - 1).GetBottom() + 1) << row;
}

TEST_F(VHeightListBoxTest, AnEmptyComparatorStopsTheTicks)
{
    AddRows(2);
    list->SetSortTimeFunction([](const auto&, const auto&) { return false; });
    ASSERT_TRUE(list->IsSortTimerRunning());
    list->SetSortTimeFunction({});
    EXPECT_FALSE(list->IsSortTimerRunning());
    // A tick can still arrive after the timer has stopped. With no comparator to call it must
    // leave the rows as they are.
    ListTestTick(list);
    EXPECT_EQ(Names(), "ab");
}

TEST_F(VHeightListBoxTest, RowsThatCompareEqualKeepTheirOrderOverTicks)
{
    AddRows(6);
    list->SetSortTimeFunction([](const std::shared_ptr<VHeightListBoxItemBase>& first,
                                 const std::shared_ptr<VHeightListBoxItemBase>& second) {
        // Ranks a, c, e as 0 and b, d, f as 1, and the higher rank goes first. The first tick
        // gives "bdface"; the ties within a rank must then hold through the nine ticks that
        // follow.
        const auto rank = [](const std::shared_ptr<VHeightListBoxItemBase>& row) {
            return (static_cast<ListTestTag*>(row->GetData())->name[0] - 'a') % 2;
        };
        return rank(first) > rank(second);
    });
    for (int tick = 0; tick < 10; ++tick)
        ListTestTick(list);
    EXPECT_EQ(Names(), "bdface");
}

// The rows ranked by the letter of their tag, case aside; the added row has a capital.
TEST_F(VHeightListBoxTest, ASortedInsertGoesWhereTheComparatorPlacesItAfterItsEquals)
{
    struct Case
    {
        const char* rows;
        char added;
        const char* expected;
    };
    // An empty list, then a place before all rows, after all, between two, and behind equals. In
    // the last case D ties with both d rows and goes after them, to index 3.
    const Case cases[] = {
        {"", 'C', "C"}, {"bdf", 'A', "Abdf"}, {"bdf", 'G', "bdfG"}, {"bdf", 'E', "bdEf"}, {"bddf", 'D', "bddDf"},
    };
    for (const Case& each : cases)
    {
        // The comparator of the previous case is dropped first, so that the starting rows stay in
        // the order in which they are written.
        list->SetSortTimeFunction({});
        list->DeleteAllItems();
        for (const char* row = each.rows; *row; ++row)
            list->AddItem("row", 0, new ListTestTag(std::string(1, *row)));
        list->SetSortTimeFunction([](const std::shared_ptr<VHeightListBoxItemBase>& first,
                                     const std::shared_ptr<VHeightListBoxItemBase>& second) {
            return std::tolower(static_cast<ListTestTag*>(first->GetData())->name[0]) <
                   std::tolower(static_cast<ListTestTag*>(second->GetData())->name[0]);
        });
        const unsigned at = list->InsertSortedItem("new", 0, new ListTestTag(std::string(1, each.added)));
        EXPECT_EQ(Names(), each.expected) << each.rows << " + " << each.added;
        // The added letter is the one capital in the expected string, so find gives the index that
        // InsertSortedItem has to return.
        EXPECT_EQ(at, std::string(each.expected).find(each.added)) << each.rows << " + " << each.added;
    }
}

TEST_F(VHeightListBoxTest, ASortedInsertAmongAThousandRowsNeitherWalksNorMeasuresThem)
{
    const unsigned count = 1024;
    // The names run from 100000 to 101023, all with six digits, so comparing them as text gives
    // the same order as comparing numbers.
    for (unsigned row = 0; row < count; ++row)
        list->InsertItemData(row, "row", 0, new ListTestTag(std::to_string(100000 + row)));
    // Lays the rows out now, so that the layout count taken below does not include their first
    // measuring.
    list->UpdateItems();
    const int heightBefore = list->GetVirtualSize().GetHeight();
    int comparisons = 0;
    list->SetSortTimeFunction([&comparisons](const std::shared_ptr<VHeightListBoxItemBase>& first,
                                             const std::shared_ptr<VHeightListBoxItemBase>& second) {
        ++comparisons;
        return static_cast<ListTestTag*>(first->GetData())->name < static_cast<ListTestTag*>(second->GetData())->name;
    });
    const size_t layouts = list->GetLayoutCount();

    // A "+" at the end sorts a name right after the same name without it. "100000+" goes to index
    // 1; "100512+" goes behind row 512, which the first insert moved to 513, so to 514; "101024+"
    // follows them all, at count + 2.
    for (const unsigned added : {0u, 512u, count})
        list->InsertSortedItem("new", 0, new ListTestTag(std::to_string(100000 + added) + "+"));

    // Halving 1,024 rows takes 11 comparisons at most; a walk takes hundreds.
    EXPECT_LE(comparisons, 3 * 11);
    EXPECT_EQ(list->GetLayoutCount(), layouts) << "measured when next asked, not per insert";
    EXPECT_EQ(static_cast<ListTestTag*>(list->GetItemData(1))->name, "100000+");
    EXPECT_EQ(static_cast<ListTestTag*>(list->GetItemData(514))->name, "100512+");
    EXPECT_EQ(static_cast<ListTestTag*>(list->GetItemData(count + 2))->name, "101024+");
    EXPECT_EQ(list->GetCount(), count + 3);
    // Asking for the size runs the layout that was put off, and the one layout covers all three
    // inserts.
    EXPECT_GT(list->GetVirtualSize().GetHeight(), heightBefore);
    EXPECT_EQ(list->GetLayoutCount(), layouts + 1);
}

// Search results and tips arrive row by row: the rows of one batch are measured once, with the
// next question about the list's size, not the whole list again at every add.
TEST_F(VHeightListBoxTest, RowsAddedOneByOneAreLaidOutOncePerBatch)
{
    list->SetItemStateBitmap(0, ListTestSquare(30, *wxBLUE));
    const int count = 2000;
    // Both counters are taken before the first add, so a layout run by any of the 2000 adds would
    // show in the difference.
    const size_t layouts = list->GetLayoutCount();
    const size_t rowLayouts = list->RowLayoutCount();
    for (int row = 0; row < count; ++row)
        list->AddItem(wxString::Format("row %d", row), 0, nullptr);

    // This question sets off the layout: 2000 * 40 = 80000 pixels.
    EXPECT_EQ(list->GetVirtualSize().GetHeight(), count * RowHeight);
    EXPECT_EQ(list->GetLayoutCount(), layouts + 1);
    // Each row at most twice: at the full width, then beside the scroll bar that it brought.
    EXPECT_LE(list->RowLayoutCount() - rowLayouts, static_cast<size_t>(2 * count));
}

// A group or a search emptied row by row: the rows left are summed once, with the next question
// about the list's size, and the scroll position follows the shorter list.
TEST_F(VHeightListBoxTest, RowsDeletedOneByOneAreLaidOutOncePerBatch)
{
    list->SetItemStateBitmap(0, ListTestSquare(30, *wxBLUE));
    const int count = 2000;
    for (int row = 0; row < count; ++row)
        list->AddItem(wxString::Format("row %d", row), 0, new ListTestTag(std::to_string(row)));
    // Asks for an offset past the last possible one, so that the list stands at its end before the
    // rows are deleted.
    list->SetScrollY(count * RowHeight);
    list->PaintNow();
    const size_t layouts = list->GetLayoutCount();

    const int kept = 15;
    // Goes from the last row down, so a delete does not shift the indexes still to come.
    for (int row = count - 1; row >= kept; --row)
        list->DeleteItem(static_cast<unsigned>(row));

    EXPECT_EQ(list->GetLayoutCount(), layouts) << "no layout per delete";
    EXPECT_EQ(list->GetVirtualSize().GetHeight(), kept * RowHeight);
    EXPECT_EQ(list->GetLayoutCount(), layouts + 1);
    list->PaintNow();
    // The 15 rows kept take 600 pixels. With a client height of 200 the largest offset is 400, and
    // the press at y = 5 then falls on row (400 + 5) / 40 = 10.
    const int scroll = kept * RowHeight - list->GetClientSize().GetHeight();
    ASSERT_GT(scroll, 0) << "the rows kept still overflow the window";
    EXPECT_EQ(list->ScrollOffset(), scroll) << "the shorter list shows its end";
    HoverAndClickAt(list, wxPoint(100, 5));
    EXPECT_EQ(list->GetSelection(), static_cast<unsigned>((scroll + 5) / RowHeight));
}

// Rows differ in height: a highlight moved through them by the keys of a host that scrolls
// with these calls stays on screen, also at a row taller than the rest.
TEST_F(VHeightListBoxTest, ScrollingToAHighlightedRowShowsItWhateverTheHeightsAbove)
{
    AddRows(12);
    const unsigned tall = 0;
    list->SetItemText(tall, wxString('W', 200));
    list->EnableWrap(true, false);
    list->UpdateItems();
    list->PaintNow();
    // The two checks bound the tall row: high enough to upset an offset worked out from equal
    // rows, yet low enough to be wholly visible.
    ASSERT_GT(list->RowRect(tall).height, 3 * RowHeight) << "the wrapped row is the tall one";
    ASSERT_LT(list->RowRect(tall).height, list->GetClientSize().GetHeight()) << "and fits on screen";

    for (unsigned row = 1; row < list->GetCount(); ++row)
    {
        // Scrolls only when the row is out of sight, as a host moving the highlight would; a row
        // already on screen leaves the offset alone.
        if (!list->IsVisibleInScreen(row))
            list->ScrollToDownSelection(static_cast<int>(row));
        EXPECT_TRUE(list->IsVisibleInScreen(row)) << "down to " << row;
    }
    // The test lowers the unsigned row after comparing it, so the body runs from row 10 down to
    // row 0 and the loop ends without using the wrapped value.
    for (unsigned row = list->GetCount() - 1; row-- > 0;)
    {
        if (!list->IsVisibleInScreen(row))
            list->ScrollToUpSelection(static_cast<int>(row));
        EXPECT_TRUE(list->IsVisibleInScreen(row)) << "up to " << row;
    }
    // The list stands at the first row here, so these two calls jump from one end to the other in
    // the direction opposite to the key's name.
    list->ScrollToUpSelection(static_cast<int>(list->GetCount() - 1));
    EXPECT_TRUE(list->AtBottom()) << "a highlight wrapped to the last row";
    list->ScrollToDownSelection(0);
    EXPECT_EQ(list->ScrollOffset(), 0) << "a highlight wrapped to the first row";
}

// A merchant's list holds thousands of rows; a paint (a scroll, a hover) lays out only the
// rows it shows, and a press still finds the row under it, wherever the list is scrolled.
TEST_F(VHeightListBoxTest, APaintOfTwentyThousandRowsLaysOutOnlyTheRowsOnScreen)
{
    list->SetItemStateBitmap(0, ListTestSquare(30, *wxBLUE));
    const int count = 20000;
    // Rows without texts take the state image's height and measure quickly.
    for (int row = 0; row < count; ++row)
        list->InsertItemData(row, wxString(), 0, new ListTestTag(std::to_string(row)));
    // Measures all rows once up front, so that the counts below cover painting alone.
    list->UpdateItems();
    ASSERT_EQ(list->GetVirtualSize().GetHeight(), count * RowHeight);
    const int shown = list->GetClientSize().GetHeight();
    // The rows cut at the top and the bottom are drawn too.
    const size_t onScreen = static_cast<size_t>(shown / RowHeight + 2);

    // The row is (scroll + pressY) / 40. At 400015 a press at 5 gives 400020 and row 10000; a
    // press at 25 gives 400040, the first pixel of row 10001. The last offset lies past the end
    // and is cut back, so a press 5 pixels above the bottom finds the last row.
    const struct
    {
        int scroll;
        int pressY;
        int row;
    } cases[] = {
        {0, 5, 0},
        {0, RowHeight + 5, 1},
        {10000 * RowHeight + 15, 5, 10000},
        {10000 * RowHeight + 15, RowHeight - 15, 10001},
        {count * RowHeight, shown - 5, count - 1},
    };
    for (const auto& c : cases)
    {
        list->SetScrollY(c.scroll);
        // Taken after the scroll, so the difference holds what the paint itself lays out: with 200
        // pixels shown, at most 200 / 40 + 2 = 7 rows.
        const size_t before = list->RowLayoutCount();
        list->PaintNow();
        EXPECT_LE(list->RowLayoutCount() - before, onScreen) << c.scroll;
        HoverAndClickAt(list, wxPoint(100, c.pressY));
        EXPECT_EQ(list->GetSelection(), static_cast<unsigned>(c.row)) << c.scroll << " " << c.pressY;
    }
}

// Heights are kept between layouts: a row whose texts change, or rows a sort reorders, are
// placed anew by the next paint without the host asking for a layout.
TEST_F(VHeightListBoxTest, RowsThatChangeOrMoveArePlacedAnewByTheNextPaint)
{
    list->SetItemFonts(wxNullFont, wxNullFont, PixelHeightFont::Make("Sans", 40, wxFONTWEIGHT_NORMAL));
    AddRows(3, false);
    const int plain = list->RowRect(0).height;
    // No UpdateItems follows, so the paint has to notice by itself that row 0 needs measuring
    // again.
    list->SetItemBadge(0, 100);
    list->PaintNow();
    const int tall = list->RowRect(0).height;
    ASSERT_GT(tall, plain) << "a count over ninety-nine is taller than a plain row";
    // Two pixels below the taller first row. With the old height still in use for placing the
    // rows, this point could fall on a later row than b.
    HoverAndClickAt(list, wxPoint(100, tall + 2));
    EXPECT_EQ(Names().substr(list->GetSelection(), 1), "b") << "the second row starts below the taller first";

    // The tall row sorts last: the rows before it move up by its height.
    list->SetSortTimeFunction([](const std::shared_ptr<VHeightListBoxItemBase>& first,
                                 const std::shared_ptr<VHeightListBoxItemBase>& second) {
        // Sorts in falling order, so the tick turns "abc" into "cba" and the tall row a goes from
        // first to last.
        return static_cast<ListTestTag*>(first->GetData())->name > static_cast<ListTestTag*>(second->GetData())->name;
    });
    ListTestTick(list);
    list->PaintNow();
    ASSERT_EQ(Names(), "cba");
    // Two plain rows now stand above the tall one, which keeps its height and changes its place
    // alone.
    EXPECT_EQ(list->RowRect(2).y, 2 * plain);
    EXPECT_EQ(list->RowRect(2).height, tall);
    HoverAndClickAt(list, wxPoint(100, 2 * plain + 2));
    EXPECT_EQ(list->GetSelection(), 2u);
}

// A row too narrow for its name keeps the name's end: two numbered buyers stay apart.
TEST_F(VHeightListBoxTest, ACutTitleKeepsTheEndThatTellsTwoNamesApart)
{
    list->AddItem(ListTestNumberedName('1'), 0, new ListTestTag("a"));
    const wxImage first = list->PaintNow();
    // The text changes in its last character and the paint comes with no call for a layout
    // between. If the cut dropped the end of the name, both pictures would be the same.
    list->SetItemText(0, ListTestNumberedName('2'));
    EXPECT_FALSE(ListTestSamePixels(list->PaintNow(), first));
}
