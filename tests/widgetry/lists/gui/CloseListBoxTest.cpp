/*
 * Drives a list box on a real frame with simulated mouse events and checks which rows are closed,
 * selected or starred. The fixture binds the list's three event types on the parent frame and
 * records each arrival in `seen`, in order, together with the row count at that moment. Tests
 * clear `seen` after their setup when only later events matter. Sorting is advanced by explicit
 * ticks instead of waiting for the timer, and painting is compared as images.
 */
#include "CloseListBox.h"
#include "ListTestSupport.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>
#include <vector>

// Makes inherited members public so that tests can aim at the real button areas and look at the
// sort timer.
class ProbedCloseListBox : public CloseListBox
{
public:
    using CloseListBox::CloseListBox;
    using CloseListBox::CloseArea;
    using CloseListBox::IsSortTimerRunning;
    using CloseListBox::RowAt;
    using CloseListBox::StarArea;

    // Draws through the list's own DoPaint into an image, so two states of the list can be
    // compared pixel by pixel.
    wxImage PaintNow()
    {
        return ListTestPaint(*this, [this](wxDC& dc) { DoPaint(dc); });
    }
};

struct CloseListSeen
{
    wxEventType type;
    unsigned item;
    // Tells whether a closed row was still in the list when its event was handled.
    unsigned countWhileHandled;
};

class CloseListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // From here on relative paths resolve against the program folder, whatever folder the
        // tests were started from.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        frame = new wxFrame(nullptr, wxID_ANY, "close list", wxPoint(0, 0), wxSize(320, 400));
        // wxVSCROLL is passed on purpose: a test below checks that the list removes it from its
        // style.
        list = new ProbedCloseListBox(frame, wxID_ANY, wxPoint(0, 0), wxSize(240, 300), wxVSCROLL);
        list->SetCloseBitmaps(ListTestSquare(12, *wxRED), ListTestSquare(12, *wxBLUE), ListTestSquare(12, *wxGREEN));
        list->SetItemStarBitmap(0, ListTestSquare(10, *wxLIGHT_GREY));
        list->SetItemStarBitmap(1, ListTestSquare(10, *wxYELLOW));
        // Bound on the frame, not on the list, so an event is recorded only if it travels up to
        // the parent.
        for (auto type : {CLOSE_LIST_BOX_ITEM_CLOSED, CLOSE_LIST_BOX_ITEM_SELECTED, CLOSE_LIST_BOX_ITEM_STAR})
            frame->Bind(type, [this](CloseListBoxEvent& event) {
                seen.push_back({event.GetEventType(), event.GetItem(), list->GetCount()});
                EXPECT_EQ(event.GetEventObject(), nullptr);
            });
        frame->Show();
    }

    void TearDown() override { frame->Destroy(); }

    void AddRows(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            list->AddItem(name, 0, new ListTestTag(name));
    }

    // Reads the names from the item data instead of the labels, which also shows that the data
    // moves along with its row.
    std::string Names() const
    {
        std::string names;
        for (unsigned row = 0; row < list->GetCount(); ++row)
            names += static_cast<ListTestTag*>(list->GetItemData(row))->name;
        return names;
    }

    // These points lie 3 pixels inside the areas as laid out at the time of the call, so they must
    // be asked for again once rows have moved.
    wxPoint OnClose(unsigned row) const { return list->CloseArea(row).GetPosition() + wxPoint(3, 3); }
    wxPoint OnStar(unsigned row) const { return list->StarArea(row).GetPosition() + wxPoint(3, 3); }
    wxPoint OnText(unsigned row) const { return wxPoint(100, list->CloseArea(row).GetY() + 3); }

    // The largest unsigned value, which the list uses for "no row" in answers and events alike.
    static constexpr unsigned None = static_cast<unsigned>(-1);
    wxFrame* frame = nullptr;
    ProbedCloseListBox* list = nullptr;
    std::vector<CloseListSeen> seen;
};

TEST_F(CloseListBoxTest, CreationStripsTheNativeBarsAndTheBorder)
{
    EXPECT_FALSE(list->HasFlag(wxVSCROLL));
    EXPECT_EQ(list->GetBorder(), wxBORDER_NONE);
    EXPECT_EQ(list->GetBackgroundStyle(), wxBG_STYLE_PAINT);
}

TEST_F(CloseListBoxTest, ClosingTheOnlyRowReportsItWhileItIsStillThereThenNoSelection)
{
    AddRows({"a"});
    HoverAndClickAt(list, OnClose(0));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, CLOSE_LIST_BOX_ITEM_CLOSED);
    EXPECT_EQ(seen[0].item, 0u);
    // The count is still 1: the closing is reported before the row is removed, so a handler can
    // still read its data.
    EXPECT_EQ(seen[0].countWhileHandled, 1u);
    EXPECT_EQ(seen[1].type, CLOSE_LIST_BOX_ITEM_SELECTED);
    EXPECT_EQ(seen[1].item, None);
    EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(CloseListBoxTest, ClosingARowReportsWhereTheSelectionIsAfterwards)
{
    struct Case
    {
        const char* what;
        unsigned selected;
        unsigned closed;
        unsigned selectedAfter;
        const char* rowsAfter;
    };
    // selectedAfter counts in the shortened list. With "c" selected at 2 and row 0 closed, "bcd"
    // remains and "c" is at 1.
    const Case cases[] = {
        {"a row above the selection", 2, 0, 1, "bcd"},
        {"a row below the selection", 1, 3, 1, "abc"},
        {"the selected row: the next one", 1, 1, 1, "acd"},
        {"the selected last row: the previous one", 3, 3, 2, "abc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        list->DeleteAll();
        AddRows({"a", "b", "c", "d"});
        list->SetSelection(c.selected);
        // Drops whatever the refill and SetSelection caused, leaving only the events of the click.
        seen.clear();

        HoverAndClickAt(list, OnClose(c.closed));

        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].type, CLOSE_LIST_BOX_ITEM_CLOSED);
        EXPECT_EQ(seen[0].item, c.closed);
        // A selection event follows each closing, even when the index stays the same, as in the
        // second case (1 before and after).
        EXPECT_EQ(seen[1].type, CLOSE_LIST_BOX_ITEM_SELECTED);
        EXPECT_EQ(seen[1].item, c.selectedAfter);
        EXPECT_EQ(list->GetSelection(), c.selectedAfter);
        EXPECT_EQ(Names(), c.rowsAfter);
    }
}

TEST_F(CloseListBoxTest, AStarPressSendsOnlyTheStarAndChangesNothing)
{
    AddRows({"a", "b"});
    list->SetSelection(0);
    HoverAndClickAt(list, OnStar(1));

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, CLOSE_LIST_BOX_ITEM_STAR);
    EXPECT_EQ(seen[0].item, 1u);
    EXPECT_EQ(list->GetSelection(), 0u);
    EXPECT_EQ(list->GetItemStarState(1), 0) << "the caller toggles the star";
}

TEST_F(CloseListBoxTest, OnlyAClickOnAnotherRowSendsASelection)
{
    AddRows({"a", "b", "c"});
    // The answer is the selection before the call, and there was none yet.
    EXPECT_EQ(list->SetSelection(1), None);
    HoverAndClickAt(list, OnText(1));
    EXPECT_TRUE(seen.empty()) << "neither SetSelection nor a click on the selected row sends";

    HoverAndClickAt(list, OnText(2));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, CLOSE_LIST_BOX_ITEM_SELECTED);
    EXPECT_EQ(seen[0].item, 2u);
    EXPECT_EQ(list->GetSelection(), 2u);
}

// Two quick clicks reach the list as a press, a release, a double click and a release: the
// second click counts where it is released, as the first did, but closes nothing.
TEST_F(CloseListBoxTest, TheSecondOfTwoQuickClicksSelectsTheRowItEndsOn)
{
    AddRows({"a", "b", "c"});
    struct Case { const char* name; wxPoint second; unsigned selected; };
    const Case cases[] = {
        {"on the text of a row that moved under the pointer", OnText(2), 2},
        {"on the close button of another row", OnClose(1), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list->SetSelection(0);
        seen.clear();
        // Row 0 is already selected, so this first click sends nothing and the single event
        // expected below belongs to the second click.
        HoverAndClickAt(list, OnText(0));
        MouseAt(list, wxEVT_MOTION, c.second);
        // The double click stands in for the second press; it alone selects nothing until the
        // release that follows.
        MouseAt(list, wxEVT_LEFT_DCLICK, c.second);
        MouseAt(list, wxEVT_LEFT_UP, c.second);

        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].type, CLOSE_LIST_BOX_ITEM_SELECTED);
        EXPECT_EQ(seen[0].item, c.selected);
        EXPECT_EQ(list->GetSelection(), c.selected);
        // All three rows remain, even where the second click ended on a close button.
        EXPECT_EQ(list->GetCount(), 3u);
    }
}

TEST_F(CloseListBoxTest, SetSelectionKeepsTheSelectionForTheCountAndClearsItForNone)
{
    // Index 2 equals the row count and raises a wx assertion; the empty handler keeps it from
    // interrupting the test. The EXPECT checks do not leave the function, so the last line still
    // restores the former handler.
    const wxAssertHandler_t previous =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) {});
    AddRows({"a", "b"});
    list->SetSelection(1);
    EXPECT_EQ(list->SetSelection(2), 1u);
    EXPECT_EQ(list->GetSelection(), 1u);
    EXPECT_EQ(list->SetSelection(None), 1u);
    EXPECT_EQ(list->GetSelection(), None);
    EXPECT_TRUE(seen.empty());
    wxSetAssertHandler(previous);
}

TEST_F(CloseListBoxTest, AStalePressOnACloseButtonClosesNothing)
{
    AddRows({"a", "b", "c"});
    list->SetSelection(2);
    // Two presses that must not be combined: one on the close button released over another row,
    // then one on a text released over that button. A closing needs both halves of the same click
    // on the button.
    MouseAt(list, wxEVT_MOTION, OnClose(0));
    MouseAt(list, wxEVT_LEFT_DOWN, OnClose(0));
    MouseAt(list, wxEVT_LEFT_UP, OnText(1));
    MouseAt(list, wxEVT_LEFT_DOWN, OnText(2));
    MouseAt(list, wxEVT_LEFT_UP, OnClose(0));

    EXPECT_EQ(list->GetCount(), 3u);
    // Selection events may have been sent by these releases, so only closings are ruled out.
    for (const CloseListSeen& event : seen)
        EXPECT_NE(event.type, CLOSE_LIST_BOX_ITEM_CLOSED);

    seen.clear();
    HoverAndClickAt(list, OnClose(0));
    ASSERT_FALSE(seen.empty()) << "a press and release on the same button still closes";
    EXPECT_EQ(seen[0].type, CLOSE_LIST_BOX_ITEM_CLOSED);
}

TEST_F(CloseListBoxTest, RowsThatCompareEqualKeepTheirOrderOverTicks)
{
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int row = 0; row < 8; ++row)
    {
        list->AddItem(names[row], 0, new ListTestTag(names[row]));
        // Odd rows get badge 1, even rows 0. Higher badges sort first, giving "bdfh" and then
        // "aceg"; the selected "a" ends up at index 4.
        list->SetItemBadge(row, row % 2);
    }
    list->SetSelection(0);
    list->SetSortFunction([](const CloseListBoxItemBase& first, const CloseListBoxItemBase& second) {
        return first.GetBadge() > second.GetBadge();
    });
    EXPECT_TRUE(list->IsSortTimerRunning());
    for (int tick = 0; tick < 10; ++tick)
        ListTestTick(list);

    EXPECT_EQ(Names(), "bdfhaceg");
    EXPECT_EQ(list->GetSelection(), 4u) << "the selection follows its row";
}

TEST_F(CloseListBoxTest, AnEmptyComparatorStopsTheTicks)
{
    AddRows({"b", "a"});
    list->SetSortFunction([](const CloseListBoxItemBase&, const CloseListBoxItemBase&) { return false; });
    ASSERT_TRUE(list->IsSortTimerRunning());
    // An empty function is the way to switch sorting off, and it stops the timer at once.
    list->SetSortFunction({});
    EXPECT_FALSE(list->IsSortTimerRunning());
    ListTestTick(list);
    EXPECT_EQ(Names(), "ba");
}

TEST_F(CloseListBoxTest, ThePointerFindsNoRowBeforeTheFirstLayoutOrOnAnEmptyList)
{
    // Default-constructed and never given a parent or size, so no row has a place yet.
    ProbedCloseListBox unsized;
    EXPECT_EQ(unsized.RowAt(wxPoint(5, 5)), None);
    list->ScrollToSelection();
    HoverAndClickAt(list, wxPoint(5, 5));
    EXPECT_TRUE(seen.empty());
}

// A row too narrow for its name keeps the name's end: two numbered buyers stay apart.
TEST_F(CloseListBoxTest, ACutNameKeepsTheEndThatTellsTwoNamesApart)
{
    list->AddItem(ListTestNumberedName('1'), 0, new ListTestTag("a"));
    const wxImage first = list->PaintNow();
    // Only the name changes between the two paints, so a differing pixel must come from its
    // visible end.
    list->SetItemText(0, ListTestNumberedName('2'));
    EXPECT_FALSE(ListTestSamePixels(list->PaintNow(), first));
}
