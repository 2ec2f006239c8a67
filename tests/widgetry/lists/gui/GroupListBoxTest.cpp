/*
 * Drives a GroupListBox in a real frame with synthetic mouse events, sort ticks and paints into a
 * bitmap, and checks the events, order, tooltips and heights that result. The fixture builds a new
 * frame and list for a case and gathers the list's events in `seen`. A paint records where headers
 * and items lie, so cases that use the mouse call PaintNow first. Ticks are sent by hand, and the
 * layout cases compare ContentHeight and rowsMeasured before and after a change.
 */
#include "GroupListBox.h"
#include "ListTestSupport.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

// Republishes members of the list under public access, so that the cases can call them directly.
// It inherits the constructors and adds no state, so the list behaves as it does in the program.
class ProbedGroupListBox : public GroupListBox
{
public:
    using GroupListBox::GroupListBox;
    using GroupListBox::GroupCountText;
    using GroupListBox::IsSortTimerRunning;
    using GroupListBox::ShownTextDesc;
    using GroupListBox::rowsMeasured;
    using GroupListBox::today;

    // The height of the content itself, without the floor of the client height.
    int ContentHeight()
    {
        // The stored size is current only after a layout; read without this call, it could still
        // be the height from before the last change.
        EnsureLayout();
        return m_virtualSize.GetHeight();
    }

    // Lays the rows out as a repaint does, which records where headers and items are.
    wxImage PaintNow()
    {
        return ListTestPaint(*this, [this](wxDC& dc) { DoPaint(dc); });
    }
};

// One event copied out by value, because the event object is gone once the handler returns.
// `groupData` is a borrowed pointer that the cases compare but do not follow.
struct GroupListSeen
{
    wxEventType type;
    bool onItem;
    wxString group;
    long item;
    wxClientData* groupData;
};

class GroupListBoxTest : public ::testing::Test
{
protected:
    // The 14-pixel image plus 5 pixels of padding above and below: 14 + 5 + 5 = 24. It holds only
    // with the images and paddings that SetUp sets.
    static constexpr int HeaderHeight = 24;

    void SetUp() override
    {
        // Done before the list is made, so that relative paths used from then on resolve against
        // the program folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        frame = new wxFrame(nullptr, wxID_ANY, "group list", wxPoint(0, 0), wxSize(320, 400));
        list = new ProbedGroupListBox(frame, wxID_ANY, wxPoint(0, 0), wxSize(240, 300));
        // Headers as tall as their images, so that the tests know where rows are.
        list->SetGroupBitmaps(ListTestSquare(14, *wxBLUE), ListTestSquare(14, *wxGREEN));
        list->SetGroupPaddings(5, 5, 5, 5, 5);
        // The handler sits on the frame, not on the list, so an event is recorded only if it gets
        // as far as the parent window.
        for (auto type : {GROUP_LIST_BOX_ITEM_CLICK, GROUP_LIST_BOX_ITEM_DCLICK, GROUP_LIST_BOX_ITEM_RIGHT_UP})
            frame->Bind(type, [this](GroupListBoxEvent& event) {
                EXPECT_EQ(event.GetCurrent(), list);
                seen.push_back({event.GetEventType(), event.OnItem(), event.GetGroup(), event.GetItem(),
                                event.GetGroupClientData()});
            });
        frame->Show();
    }

    // Destroying the frame takes its child windows with it, so `list` needs no delete of its own
    // and must not be used afterwards.
    void TearDown() override { frame->Destroy(); }

    // A point 3 pixels inside a header, which is right only while the groups above it show no
    // items and the list is not scrolled. Header 1 gives y = 24 + 3 = 27.
    wxPoint HeaderPoint(int header) const { return wxPoint(60, header * HeaderHeight + 3); }

    // The content height a list built afresh from the rows `list` holds now measures.
    int FreshContentHeight()
    {
        // Same parent, size, images and paddings as SetUp gives `list`, so that a difference in
        // height can come only from the rows.
        auto* fresh = new ProbedGroupListBox(frame, wxID_ANY, wxPoint(0, 0), wxSize(240, 300));
        fresh->SetGroupBitmaps(ListTestSquare(14, *wxBLUE), ListTestSquare(14, *wxGREEN));
        fresh->SetGroupPaddings(5, 5, 5, 5, 5);
        // The copy gets the state images whether or not `list` has them, so a case must call
        // UseStateImages before it compares heights.
        for (const auto& [state, side] : StateSides)
            fresh->SetItemStateBitmap(state, ListTestSquare(side, *wxRED));
        for (unsigned int index = 0; index < list->GetGroupCount(); ++index)
        {
            wxString name = list->GetGroupName(index);
            fresh->AddGroup(name, list->GetGroupText(name), nullptr, true);
            // A collapsed group shows no items, so the copy has to be open wherever the source is
            // open, or the heights would differ for that reason alone.
            if (list->IsExpanded(name))
                fresh->ExpandGroup(name);
            for (long id = list->GetFirstItem(name); id != GroupListBox::InvalidId; id = list->GetNextItem(name, id))
            {
                // The copy has an id of its own, since ids are shared by all lists of the process;
                // the sub text must go through that id and not through `id`.
                const long copy = fresh->AddItem(name, list->GetItemText(id), list->GetItemState(id), nullptr, "");
                fresh->SetItemSubText(copy, list->GetItemSubText(id));
            }
        }
        const int height = fresh->ContentHeight();
        // wx deletes a child window at once on Destroy, so the height is read before. Without this
        // call the copies would pile up in the frame until TearDown.
        fresh->Destroy();
        return height;
    }

    // Gives rows in state 0 a height of 30 + 5 + 5 = 40 pixels and rows in state 1 a height of 50
    // + 5 + 5 = 60.
    void UseStateImages()
    {
        for (const auto& [state, side] : StateSides)
            list->SetItemStateBitmap(state, ListTestSquare(side, *wxRED));
    }

    // Items as tall as their state image and both paddings: state 0 rows are 40 pixels.
    static constexpr std::pair<int, int> StateSides[] = {{0, 30}, {1, 50}};

    wxFrame* frame = nullptr;
    ProbedGroupListBox* list = nullptr;
    // Events in order of arrival. Nothing clears it during a case, so the indexes count from the
    // first mouse action; gtest makes a new fixture for the next case.
    std::vector<GroupListSeen> seen;
};

// The counter is shared by the lists: 10001 goes to the first list, 10002 to the other, and then
// 10003 to the first although 10001 was deleted there. The child process reports through its exit
// code and leaves with _exit, which skips static destructors and exit handlers.
TEST_F(GroupListBoxTest, TheFirstItemOfTheProcessIs10001AndIdsKeepRisingAcrossLists)
{
    // A process of its own, so that no earlier case has taken ids.
    EXPECT_EXIT(
        {
            auto* other = new GroupListBox(frame, wxID_ANY);
            list->AddGroup("g", "G", nullptr, true);
            other->AddGroup("g", "G", nullptr, true);
            const long first = list->AddItem("g", "a", 0, nullptr, "");
            const long second = other->AddItem("g", "b", 0, nullptr, "");
            list->DeleteItem(first);
            const long third = list->AddItem("g", "c", 0, nullptr, "");
            _exit(first == 10001 && second == 10002 && third == 10003 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GroupListBoxTest, AnItemForAMissingGroupIsNotCreated)
{
    list->AddGroup("g", "G", nullptr, true);
    // Lives on the stack, so the refused call has to leave ownership with the caller; a list that
    // deleted it would corrupt memory.
    ListTestTag kept("caller's");
    EXPECT_EQ(list->AddItem("missing", "a", 0, &kept, ""), GroupListBox::InvalidId);
    // The refused item must not land in the group that does exist, and asking for the missing
    // group's items gives InvalidId as well.
    EXPECT_EQ(list->GetFirstItem("g"), GroupListBox::InvalidId);
    EXPECT_EQ(list->GetFirstItem("missing"), GroupListBox::InvalidId);
}

TEST_F(GroupListBoxTest, AHeaderClickTogglesTheGroupAndNamesNoItem)
{
    list->AddGroup("first", "First", nullptr, true);
    list->AddGroup("second", "Second", new ListTestTag("team"), true);
    list->AddItem("second", "a", 0, nullptr, "");
    list->PaintNow();
    wxString name = "second";

    HoverAndClickAt(list, HeaderPoint(1));
    EXPECT_TRUE(list->IsExpanded(name));
    // The same point still hits the header, because the second group is the last one and its items
    // open below it.
    HoverAndClickAt(list, HeaderPoint(1));
    EXPECT_FALSE(list->IsExpanded(name));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, GROUP_LIST_BOX_ITEM_CLICK);
    EXPECT_FALSE(seen[0].onItem);
    EXPECT_EQ(seen[0].group, "second");
    EXPECT_EQ(seen[0].item, 0);
    // The group does hold a tag, yet a header click carries null; a handler cannot reach the data
    // this way.
    EXPECT_EQ(seen[0].groupData, nullptr);
}

TEST_F(GroupListBoxTest, OnlyARightReleaseOnAnItemCarriesItsGroupsData)
{
    auto* team = new ListTestTag("team");
    list->AddGroup("g", "G", team, true);
    const long id = list->AddItem("g", "buyer", 0, nullptr, "");
    list->ExpandGroup("g");
    list->PaintNow();
    // y = 24 + 5 = 29, just below the one header and so inside the first item.
    const wxPoint onItem(60, HeaderHeight + 5);

    HoverAndClickAt(list, onItem);
    MouseAt(list, wxEVT_LEFT_DCLICK, onItem);
    MouseAt(list, wxEVT_RIGHT_UP, onItem);
    MouseAt(list, wxEVT_RIGHT_UP, HeaderPoint(0));

    ASSERT_EQ(seen.size(), 4u);
    const wxEventType types[] = {GROUP_LIST_BOX_ITEM_CLICK, GROUP_LIST_BOX_ITEM_DCLICK,
                                 GROUP_LIST_BOX_ITEM_RIGHT_UP, GROUP_LIST_BOX_ITEM_RIGHT_UP};
    // One entry for each of the four mouse actions above, in their order. Only the third, the
    // right release on the item, brings the group's data.
    wxClientData* const data[] = {nullptr, nullptr, team, nullptr};
    const bool onItems[] = {true, true, true, false};
    for (size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, types[i]);
        EXPECT_EQ(seen[i].groupData, data[i]);
        EXPECT_EQ(seen[i].onItem, onItems[i]);
        EXPECT_EQ(seen[i].item, onItems[i] ? id : GroupListBox::InvalidId);
    }
}

TEST_F(GroupListBoxTest, TimeDescriptionsAreShortenedAgainstToday)
{
    list->AddGroup("g", "G", nullptr, true);
    const long stamped = list->AddItem("g", "a", 0, nullptr, "");
    list->SetItemTextDesc(stamped, "2016-06-30 09:05:07");
    list->SetItemTextDescTimeShow(stamped, true);
    const long plain = list->AddItem("g", "b", 0, nullptr, "");
    list->SetItemTextDesc(plain, "2016-06-30 09:05:07");

    struct Case
    {
        const char* today;
        const char* shown;
    };
    // The same day shows the time, the same year shows month and day, another year shows the whole
    // date. The last case keeps the month and day equal, so a comparison that left out the year
    // would show 09:05.
    for (const Case& c : {Case{"2016-06-30", "09:05"}, Case{"2016-12-01", "06-30"}, Case{"2017-06-30", "2016-06-30"}})
    {
        // Replaces the source of the current date, so that the result does not depend on the day
        // the tests run.
        list->today = [&c] { return wxString(c.today); };
        EXPECT_EQ(list->ShownTextDesc(stamped), c.shown) << c.today;
        EXPECT_EQ(list->ShownTextDesc(plain), "2016-06-30 09:05:07") << "the time flag is off";
    }
}

TEST_F(GroupListBoxTest, HeadersCountAcceptedItemsAtTicks)
{
    list->AddGroup("g", "G", nullptr, true);
    list->AddGroup("empty", "E", nullptr, true);
    for (const char* text : {"online", "away", "online"})
        list->AddItem("g", text, 0, nullptr, "");
    list->ShowCount(true);
    EXPECT_EQ(list->GroupCountText("g"), "0/3") << "no predicate counts nothing";

    // Setting a predicate starts the timer but counts nothing yet: the header text stays 0/3 until
    // a tick, then turns to 2/3 for the two "online" items.
    list->SetPartitionFunction([](const GroupListBoxItemBase& item) { return item.GetText() == "online"; });
    EXPECT_TRUE(list->IsSortTimerRunning());
    EXPECT_EQ(list->GroupCountText("g"), "0/3") << "counted at the next tick";
    ListTestTick(list);
    EXPECT_EQ(list->GroupCountText("g"), "2/3");
    EXPECT_EQ(list->GroupCountText("empty"), "0/0");

    // No sort function is set here, so once the predicate is gone nothing is left for the timer to
    // do.
    list->SetPartitionFunction({});
    EXPECT_FALSE(list->IsSortTimerRunning());
}

TEST_F(GroupListBoxTest, ItemsThatCompareEqualKeepTheirOrderOverTicks)
{
    list->AddGroup("g", "G", nullptr, true);
    const char* texts[] = {"a1", "b0", "c1", "d0", "e1", "f0"};
    for (const char* text : texts)
        list->AddItem("g", text, 0, nullptr, "");
    // Compares the digit alone, so b, d and f (0) go before a, c and e (1) and tie among
    // themselves. The first tick gives "bdface" and the nine after it must leave that as it is; a
    // sort that is not stable could shuffle the ties.
    list->SetSortFunction([](const GroupListBoxItemBase& first, const GroupListBoxItemBase& second) {
        return first.GetText()[1] < second.GetText()[1];
    });
    for (int tick = 0; tick < 10; ++tick)
        ListTestTick(list);

    wxString order;
    for (long id = list->GetFirstItem("g"); id != GroupListBox::InvalidId; id = list->GetNextItem("g", id))
        order += list->GetItemText(id).Left(1);
    EXPECT_EQ(order, "bdface");
}

TEST_F(GroupListBoxTest, AnItemWithoutATooltipLeavesTheLastOneAndAHeaderClearsIt)
{
    // Items as tall as their 30-pixel state image and both paddings: 40 pixels each.
    list->SetItemStateBitmap(0, ListTestSquare(30, *wxRED));
    list->AddGroup("g", "G", nullptr, true);
    list->AddItem("g", "a", 0, nullptr, "tip of a");
    list->AddItem("g", "b", 0, nullptr, "");
    list->ExpandGroup("g");
    list->PaintNow();

    MouseAt(list, wxEVT_MOTION, wxPoint(60, HeaderHeight + 5));
    EXPECT_EQ(list->GetToolTipText(), "tip of a");
    // y = 24 + 45 = 69 lies in the second item, which covers 64 to 103. Its tip is empty, so the
    // text of the first item stays.
    MouseAt(list, wxEVT_MOTION, wxPoint(60, HeaderHeight + 45));
    EXPECT_EQ(list->GetToolTipText(), "tip of a");
    MouseAt(list, wxEVT_MOTION, HeaderPoint(0));
    EXPECT_EQ(list->GetToolTipText(), "");
}

TEST_F(GroupListBoxTest, ABatchOfNewRowsIsMeasuredOnceAndTheRowsBeforeItNeverAgain)
{
    UseStateImages();
    list->AddGroup("g", "G", nullptr, true);
    list->ExpandGroup("g");
    // The group is open but still empty, so this is the height of the header alone, to which the
    // batches add 400 * 40 = 16000 pixels apiece.
    const int header = list->ContentHeight();
    std::vector<long> ids;
    for (int batch = 1; batch <= 3; ++batch)
    {
        SCOPED_TRACE(batch);
        for (int row = 0; row < 400; ++row)
            ids.push_back(list->AddItem("g", wxString::Format("buyer %d", row), 0, nullptr, ""));
        EXPECT_EQ(list->ContentHeight(), header + batch * 400 * 40);
        EXPECT_EQ(list->rowsMeasured, batch * 400) << "the scroll bar's narrower pass measures nothing again";
        list->PaintNow();
        EXPECT_EQ(list->rowsMeasured, batch * 400);
    }

    // Both calls set the value the row already has, which must not mark the row as changed.
    list->SetItemText(ids[7], "buyer 7");
    list->SetItemState(ids[8], 0);
    list->ContentHeight();
    EXPECT_EQ(list->rowsMeasured, 1200) << "nothing changed";
    list->SetItemText(ids[7], "renamed");
    list->SetItemState(ids[8], 1);
    // One row grows from 40 to 60 pixels and the other 1199 stay at 40. The counter rises by two,
    // for the renamed row and the taller one.
    EXPECT_EQ(list->ContentHeight(), header + 1199 * 40 + 60);
    EXPECT_EQ(list->rowsMeasured, 1202);
}

TEST_F(GroupListBoxTest, TheContentHeightFollowsEveryChangeOfTheRows)
{
    UseStateImages();
    list->AddGroup("g", "G", nullptr, true);
    list->AddGroup("h", "H", nullptr, true);
    list->ExpandGroup("g");
    std::vector<long> ids;
    // Odd rows go to the open group g and even rows to the collapsed group h, so the steps below
    // start with both kinds.
    for (int row = 0; row < 8; ++row)
        ids.push_back(list->AddItem(row % 2 ? "g" : "h", wxString::Format("buyer %d", row), 0, nullptr, ""));

    // The steps build on one another and must run in this order: a row deleted in one step is not
    // used again, and "expanded" opens the group that the move before it filled. MoveItem takes
    // the target group before the source group.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"added", [] {}},
        {"second line", [&] { list->SetItemSubText(ids[1], "the last message"); }},
        {"taller state", [&] { list->SetItemState(ids[3], 1); }},
        {"deleted measured", [&] { list->DeleteItem(ids[3]); }},
        {"moved into a collapsed group", [&] { list->MoveItem(ids[1], "h", "g"); }},
        {"expanded", [&] { list->ExpandGroup("h"); }},
        {"moved back measured", [&] { list->MoveItem(ids[1], "g", ""); }},
        {"changed and deleted before a layout", [&] {
             // Both calls come before the next layout, so the row is gone while its change still
             // waits to be measured.
             list->SetItemSubText(ids[5], "second");
             list->DeleteItem(ids[5]);
         }},
        {"added to a collapsed group", [&] {
             list->CollapseGroup("h");
             list->AddItem("h", "late", 1, nullptr, "");
         }},
        {"moved out of a collapsed group", [&] { list->MoveItem(ids[0], "g", "h"); }},
        {"a move from the wrong group", [&] { list->MoveItem(ids[2], "g", "g"); }},
        {"group deleted", [&] { list->DeleteGroup("h"); }},
    };
    for (const auto& [name, step] : steps)
    {
        step();
        // Asking for the height lays the list out, so the next step starts from measured rows. The
        // list built afresh has no history, which shows up any height left over from an earlier
        // state.
        EXPECT_EQ(list->ContentHeight(), FreshContentHeight()) << name;
    }
}

TEST_F(GroupListBoxTest, RowsScrolledOutOfSightCannotBeHit)
{
    UseStateImages();
    list->AddGroup("g", "G", nullptr, true);
    list->ExpandGroup("g");
    std::vector<long> ids;
    for (int row = 0; row < 20; ++row)
        ids.push_back(list->AddItem("g", wxString::Format("buyer %d", row), 0, nullptr, ""));
    // This first paint records places for the top rows; the clicks below must not find those once
    // the list has scrolled.
    list->PaintNow();

    list->ScrollToBottom();
    list->PaintNow();
    // Scrolled to the end, the last rows of 40 pixels fill the bottom of the list, where the
    // first paint had put earlier rows.
    const int bottom = list->GetClientSize().GetHeight();
    // 20 pixels up is the middle of the last 40-pixel row, and 60 pixels up the middle of the row
    // above it.
    HoverAndClickAt(list, wxPoint(60, bottom - 20));
    HoverAndClickAt(list, wxPoint(60, bottom - 60));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].item, ids[19]);
    EXPECT_EQ(seen[1].item, ids[18]);
}

// An item too narrow for its name keeps the name's end: two numbered buyers stay apart.
TEST_F(GroupListBoxTest, ACutItemTextKeepsTheEndThatTellsTwoNamesApart)
{
    list->AddGroup("g", "G", nullptr, true);
    const long id = list->AddItem("g", ListTestNumberedName('1'), 0, nullptr, "");
    list->ExpandGroup("g");
    const wxImage first = list->PaintNow();
    // The names differ in the last character alone and the list is otherwise unchanged, so a text
    // cut at its end would paint the same pixels twice.
    list->SetItemText(id, ListTestNumberedName('2'));
    EXPECT_FALSE(ListTestSamePixels(list->PaintNow(), first));
}
