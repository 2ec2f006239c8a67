// The navigation column itself: its pages and buttons, the badge, closing rows, the order of
// its lists, the team tip and the friend requests of its menus.
#include <algorithm>
#include <array>
#include <cmath>

#include <wx/dcmemory.h>

#include "NavigationFixture.h"
#include "bus/ChatCommand.h"

namespace
{
// Only the given rows, in the order the list shows them.
std::vector<wxString> NavKept(const std::vector<wxString>& shown, const std::vector<wxString>& wanted)
{
    std::vector<wxString> kept;
    for (const wxString& jid : shown)
        if (std::find(wanted.begin(), wanted.end(), jid) != wanted.end())
            kept.push_back(jid);
    return kept;
}

// A list as its repaint draws it: where its rows are, and its picture on white.
template <class List>
class NavPainted : public List
{
public:
    static wxRect RectOf(const List& list, unsigned row) { return (list.*(&NavPainted::RowRect))(row); }

    static wxImage Of(List& list)
    {
        wxBitmap bitmap(list.GetClientSize());
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        (list.*(&NavPainted::DoPaint))(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
};

// How far apart two colours look (CIE 1976 distance in L*a*b*, sRGB under D65).
double NavSeenDistance(const wxImage& image, const wxPoint& one, const wxPoint& other)
{
    const auto lab = [&image](const wxPoint& at) {
        const auto linear = [](unsigned char channel) {
            const double c = channel / 255.0;
            return c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
        };
        const double r = linear(image.GetRed(at.x, at.y));
        const double g = linear(image.GetGreen(at.x, at.y));
        const double b = linear(image.GetBlue(at.x, at.y));
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
        const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
        const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
        const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
        return std::array<double, 3>{116 * y - 16, 500 * (x - y), 200 * (y - z)};
    };
    const std::array<double, 3> a = lab(one);
    const std::array<double, 3> b = lab(other);
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
}

// A row under the pointer beside the selected one must not look selected too: the step from
// the hovered row to the selected one is at least as plain as the step from a plain row to the
// hovered one.
TEST_F(NavigationTest, TheRowUnderThePointerIsPlainlyToldFromTheSelectedRow)
{
    VHeightListBox* list = Nav()->GetRecentList();
    // Starred, so they stand first, within the view.
    for (const char* jid : {"hover@x.test", "chosen@x.test", "plain@x.test"})
        Nav()->InsertRecentContact(jid, RecentContact(jid, "someone", At(23), 1));
    const auto rowOf = [&](const char* jid) {
        return static_cast<unsigned>(ChatNavigationPanel::FindRow(list, jid));
    };
    const unsigned hovered = rowOf("hover@x.test");
    const unsigned chosen = rowOf("chosen@x.test");
    const unsigned plain = rowOf("plain@x.test");
    const auto rect = [&](unsigned row) { return NavPainted<VHeightListBox>::RectOf(*list, row); };
    ASSERT_TRUE(PumpUntil([&] {
        return list->GetClientSize().y > std::max({rect(hovered).GetBottom(), rect(chosen).GetBottom(), rect(plain).GetBottom()});
    }));
    list->SetSelection(chosen);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(rect(hovered).GetLeftTop() + wxPoint(2, 2));
    list->HandleWindowEvent(motion);

    const wxImage painted = NavPainted<VHeightListBox>::Of(*list);
    // The left edge of each row: the padding there shows the row's background alone.
    const auto edge = [&](unsigned row) { return rect(row).GetLeftTop() + wxPoint(1, 2); };
    const double hoverFromPlain = NavSeenDistance(painted, edge(hovered), edge(plain));
    const double selectedFromHover = NavSeenDistance(painted, edge(chosen), edge(hovered));
    EXPECT_GT(hoverFromPlain, 2.3) << "the hovered row does not show";
    EXPECT_GE(selectedFromHover, hoverFromPlain) << "the hovered and the selected rows look alike";
}

TEST_F(NavigationTest, AtStartTheRecentPageIsShownWithItsButtonSelected)
{
    EXPECT_EQ(Nav()->GetCurrentPage(), ChatNavigationPanel::RecentPage);
    EXPECT_TRUE(Nav()->GetRecentList()->IsShown());
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{Nav()->GetServedList(), Nav()->GetEmptyText(),
                                                              Nav()->GetFriendList(), Nav()->GetTeamList(),
                                                              Nav()->GetSearchList(), Nav()->GetWorkOrderList()})
        EXPECT_FALSE(hidden->IsShown()) << hidden->GetName();
    const int expected[] = {ChatNavButton::NormalStatus, ChatNavButton::SelectedStatus, ChatNavButton::NormalStatus,
                            ChatNavButton::NormalStatus};
    for (unsigned int page = 0; page < 4; ++page)
        EXPECT_EQ(Nav()->GetNavButton(page)->GetStatus(), expected[page]) << page;
}

TEST_F(NavigationTest, EachButtonShowsItsPageAndTheConversationsPageWithoutRowsOnlyItsText)
{
    const struct
    {
        unsigned int page;
        wxWindow* shown;
    } cases[] = {
        {ChatNavigationPanel::FriendsPage, Nav()->GetFriendList()},
        {ChatNavigationPanel::TeamPage, Nav()->GetTeamList()},
        {ChatNavigationPanel::ConversationsPage, Nav()->GetEmptyText()},
        {ChatNavigationPanel::RecentPage, Nav()->GetRecentList()},
    };
    for (const auto& c : cases)
    {
        ChatNavButton* button = Nav()->GetNavButton(c.page);
        // The button acts on the press itself, not on the release.
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(1, 1));
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(Nav()->GetCurrentPage(), c.page);
        EXPECT_TRUE(c.shown->IsShown()) << c.page;
        EXPECT_EQ(button->GetStatus(), ChatNavButton::SelectedStatus) << c.page;
        if (c.page == ChatNavigationPanel::ConversationsPage)
        {
            EXPECT_FALSE(Nav()->GetServedList()->IsShown());
        }
    }
}

TEST_F(NavigationTest, TheBadgeCountsConversationsWithUnreadMessagesAndClosingTheLastEmptiesTheWindow)
{
    Know(Buyer);
    Know(BuyerTwo);
    ASSERT_TRUE(Nav()->ShowChatDialog(Buyer, false));
    ASSERT_TRUE(Nav()->ShowChatDialog(BuyerTwo, false));
    // The first conversation switched the column to its page.
    EXPECT_EQ(Nav()->GetCurrentPage(), ChatNavigationPanel::ConversationsPage);
    EXPECT_TRUE(Nav()->GetServedList()->IsShown());
    ConversationDirectory& conversations = chat->Directory();
    conversations.AddUnread(Buyer, 3);
    conversations.AddUnread(BuyerTwo, 120);
    EXPECT_EQ(Served()->GetItemBadge(RowOf(Buyer)), 3);
    EXPECT_EQ(Served()->GetItemBadge(RowOf(BuyerTwo)), 120);
    EXPECT_EQ(Nav()->GetNavButton(0)->GetBadgeCount(), 2);
    // A contact without a row counts nowhere.
    conversations.AddUnread(BuyerThree, 1);
    EXPECT_EQ(Nav()->GetNavButton(0)->GetBadgeCount(), 2);
    // Closing a row that waits for nobody leaves the other one counted.
    conversations.MarkSeen(Buyer);
    EXPECT_EQ(Nav()->GetNavButton(0)->GetBadgeCount(), 1);

    for (const auto& [jid, waitingAfter] : {std::pair{Buyer, 1}, std::pair{BuyerTwo, 0}})
    {
        trail.clear();
        // As the list closes a row: the event first, then the row goes unless a reset took it.
        const auto row = static_cast<unsigned>(RowOf(jid));
        RowClosed closed(Served(), row);
        Served()->GetEventHandler()->ProcessEvent(closed);
        if (row < Served()->GetCount())
            Served()->DeleteItem(row);
        EXPECT_EQ(Nav()->GetNavButton(0)->GetBadgeCount(), waitingAfter) << jid;
    }
    EXPECT_TRUE(chat->Conversations().Panels().empty());
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Placeholder());
    EXPECT_EQ(Nav()->GetCurrentPage(), ChatNavigationPanel::ConversationsPage);
    EXPECT_EQ(Nav()->GetNavButton(0)->GetBadgeCount(), 0);
    EXPECT_TRUE(Nav()->GetEmptyText()->IsShown());
}

TEST_F(NavigationTest, RecentRowsGoStarredFirstThenNewestFirst)
{
    const std::vector<wxString> jids = {"old@x.test", "new@x.test", "star@x.test", "mid@x.test"};
    for (const auto& [jid, hour, star] : {std::tuple{jids[0], 8, 0}, std::tuple{jids[1], 20, 0},
                                          std::tuple{jids[2], 6, 1}, std::tuple{jids[3], 12, 0}})
        Nav()->InsertRecentContact(jid, RecentContact(jid, "someone", At(hour), star));
    const std::vector<wxString> expected = {"star@x.test", "new@x.test", "mid@x.test", "old@x.test"};
    EXPECT_TRUE(PumpUntil([&] { return NavKept(RecentJids(), jids) == expected; }, std::chrono::seconds(10)));
    EXPECT_EQ(Nav()->GetRecentList()->GetItemStarState(static_cast<unsigned>(ChatNavigationPanel::FindRow(
                  Nav()->GetRecentList(), "star@x.test"))),
              1);
}

// Each new recent row goes where the list's order puts it as it arrives, not only after the
// next sort tick: the rows are held in that order, so the place is found by halving.
TEST_F(NavigationTest, ANewRecentRowTakesItsPlaceInTheOrderAsItArrives)
{
    struct Arrival
    {
        const char* jid;
        int hour;
        int star;
    };
    struct Case
    {
        std::vector<Arrival> arrivals;
        std::vector<wxString> expected;
    };
    const std::vector<Case> cases = {
        {{{"a1@x.test", 20, 0}, {"a2@x.test", 6, 1}}, {"a2@x.test", "a1@x.test"}},
        {{{"b1@x.test", 8, 0}, {"b2@x.test", 20, 0}, {"b3@x.test", 12, 0}}, {"b2@x.test", "b3@x.test", "b1@x.test"}},
        {{{"c1@x.test", 9, 0}, {"c2@x.test", 9, 0}}, {"c1@x.test", "c2@x.test"}},
        {{{"d1@x.test", 20, 0}, {"d2@x.test", 5, 1}, {"d3@x.test", 21, 0}}, {"d2@x.test", "d3@x.test", "d1@x.test"}},
    };
    // The rows the platform gave are put in order first, as the list's tick does.
    wxTimer clock;
    wxTimerEvent tick(clock);
    Nav()->GetRecentList()->HandleWindowEvent(tick);
    for (const Case& each : cases)
    {
        for (const Arrival& arrival : each.arrivals)
            Nav()->InsertRecentContact(arrival.jid, RecentContact(arrival.jid, "someone", At(arrival.hour), arrival.star));
        EXPECT_EQ(NavKept(RecentJids(), each.expected), each.expected) << each.expected.front();
    }
}

// Contacts arriving one after the other are measured together with the next paint.
TEST_F(NavigationTest, RecentRowsAddedInOneGoAreMeasuredOnce)
{
    VHeightListBox* list = Nav()->GetRecentList();
    const unsigned rowsBefore = list->GetCount();
    const size_t layouts = list->GetLayoutCount();
    for (int each = 0; each < 300; ++each)
    {
        const wxString jid = wxString::Format("many%d@x.test", each);
        Nav()->InsertRecentContact(jid, RecentContact(jid, "many", At(each % 24)));
    }
    EXPECT_EQ(list->GetCount(), rowsBefore + 300);
    EXPECT_LE(list->GetLayoutCount() - layouts, 1u);
}

TEST_F(NavigationTest, AnAwayFriendSortsAfterBusyBeforeOfflineAndIsNotCountedPresent)
{
    // A group of its own: the platform's friends fill the default one.
    const wxString group = wxString::FromUTF8("测试组");
    const std::vector<wxString> jids = {"off@x.test", "away@x.test", "busy@x.test", "on@x.test"};
    const int shows[] = {1, 2, 4, 5};
    for (size_t each = 0; each < jids.size(); ++each)
        Nav()->UpdateFriendContact(jids[each], Contact(jids[each], "friend", "测试组", shows[each]));
    const std::vector<wxString> expected = {"on@x.test", "busy@x.test", "away@x.test", "off@x.test"};
    EXPECT_TRUE(PumpUntil([&] { return GroupJids(Nav()->GetFriendList(), group) == expected; },
                          std::chrono::seconds(10)));
    EXPECT_EQ(GroupHeaderCount::Of(*Nav()->GetFriendList(), group), "2/4");
    const long away = ChatNavigationPanel::FindRow(Nav()->GetFriendList(), group, "away@x.test");
    EXPECT_EQ(Nav()->GetStateBitmaps().at(Nav()->GetFriendList()->GetItemState(away)).GetRefData(),
              Nav()->GetStateBitmaps().at(0).GetRefData());
}

// A merchant without a team: the platform's team members would otherwise fill the sale groups
// whenever their answer comes first.
class NavigationWithoutTeamTest : public NavigationTest
{
protected:
    static void SetUpTestSuite()
    {
        ExtraData() = [](TestDataSet& data) { data.accounts[0].teams.clear(); };
    }
    static void TearDownTestSuite() { ExtraData() = nullptr; }
};

TEST_F(NavigationWithoutTeamTest, ExpandingAnEmptySaleTeamShowsItsTipAndAFullOneNothing)
{
    Send(CHAT_CMD_SHOW);
    GroupListBox* team = Nav()->GetTeamList();
    const wxString presale = wxString::FromUTF8("售前");
    const wxString afterSale = wxString::FromUTF8("售后");
    ASSERT_TRUE(team->ContainsGroup(presale));
    ASSERT_TRUE(team->ContainsGroup(afterSale));

    // The list expands a group on the click before it reports it.
    team->ExpandGroup(afterSale);
    GroupClick afterSaleClick(GROUP_LIST_BOX_ITEM_CLICK, team, afterSale, GroupListBox::InvalidId);
    team->GetEventHandler()->ProcessEvent(afterSaleClick);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_TRUE(tips[0].StartsWith(wxString::FromUTF8("请创建子账号或对已有子账号授权IM售后权限")));
    EXPECT_TRUE(tips[0].Contains("/users/sub_accounts"));

    team->AddItem(presale, "member", 5, new MessageDequeClientData("member@x.test"), wxString());
    team->ExpandGroup(presale);
    GroupClick presaleClick(GROUP_LIST_BOX_ITEM_CLICK, team, presale, GroupListBox::InvalidId);
    team->GetEventHandler()->ProcessEvent(presaleClick);
    team->CollapseGroup(afterSale);
    team->GetEventHandler()->ProcessEvent(afterSaleClick);
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(NavigationTest, AddingAFriendInsertsAContactWithoutGroupAndUpdatesOneWithAGroup)
{
    const struct
    {
        const char* jid;
        const char* group;
        const char* path;
    } cases[] = {
        {"stranger@x.test", "", "im/friends/insertFriendsInfo"},
        {"grouped@x.test", "老客户", "im/friends/updateFriendsInfo"},
    };
    for (const auto& c : cases)
    {
        Nav()->SetPendingContact(Contact(c.jid, "someone", c.group));
        Nav()->RunMenuEntry(10007);
        const std::optional<RecordedRequest> request = platform.GetIMServer().WaitForRequest(c.path);
        ASSERT_TRUE(request) << c.path;
        // The origin stays with the request for its answer; only the type goes on the wire.
        EXPECT_EQ(request->Field("groupType"), "0") << c.path;
        EXPECT_EQ(request->Field("friendJid"), c.jid) << c.path;
    }
}

TEST_F(NavigationTest, ArrowKeysWalkTheSearchHitsOnlyWhileTheSearchPageShowsAndEnterOpensTheHit)
{
    Contact("hit@x.test", "甲乙", "我的好友")->UpdateRecentContact();
    Contact("other@x.test", "甲丙", "我的好友")->UpdateRecentContact();
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    EXPECT_EQ(Nav()->FilterScrollEvent(down), -1);

    TypeInHeaderSearch(wxString::FromUTF8("甲"));
    ASSERT_EQ(Nav()->GetSearchList()->GetCount(), 2u);
    EXPECT_EQ(Nav()->FilterScrollEvent(down), 1);
    // Without the search field typing, the window's keys are not the search list's.
    EXPECT_EQ(Nav()->HandleSearchFocus(down), -1);

    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    Nav()->FilterScrollEvent(enter);
    // The hits stand in name order (甲丙, then 甲乙); the arrow moved to the second, whose
    // conversation opens, and the column shows it.
    EXPECT_TRUE(PumpUntil([&] { return RowOf("hit@x.test") >= 0; }, std::chrono::seconds(5)));
    EXPECT_EQ(RowOf("other@x.test"), -1);
    EXPECT_EQ(Nav()->GetCurrentPage(), ChatNavigationPanel::ConversationsPage);
}
