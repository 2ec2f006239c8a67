// How the navigation rows follow messages, records, the contact search, resets, connection
// changes and server notices.
#include <algorithm>

#include "NavigationFixture.h"
#include "bus/ChatCommand.h"
#include "chat/navigation/NavigationRowText.h"

namespace
{
// Counts the requests received so far whose path contains the given piece. The stars on both sides
// let anything stand before and after it. The count covers the whole life of the server, so a
// caller compares two counts instead of expecting a fixed number.
size_t UpdatesRequestsTo(const HttpTestServer& server, const std::string& path)
{
    // One local list supplies both iterators below; two separate calls could hand out iterators of
    // two different containers.
    const std::vector<RecordedRequest> requests = server.GetRequests();
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [&](const RecordedRequest& request) {
        return HttpTestServer::Matches("*" + path + "*", request.path);
    }));
}
}

TEST_F(NavigationTest, AColleagueNeverGetsARecentRowWhileABuyerDoesWithTheKindOfTheLastWriter)
{
    // The id type 3 is what sets this contact apart from the shopper below, who gets the default
    // 1; the presence is 5 for both.
    Contact("colleague@x.test", "同事", "", 5, 3);
    Nav()->UpdateRecentContact("colleague@x.test", Message::Create(Message::Received, "colleague@x.test", Seller,
                                                                     "hello", wxDateTime::Now(), false));
    EXPECT_EQ(ChatNavigationPanel::FindRow(Nav()->GetRecentList(), "colleague@x.test"), -1);

    Contact("shopper@x.test", "顾客");
    Nav()->UpdateRecentContact("shopper@x.test", Message::Create(Message::Received, "shopper@x.test", Seller,
                                                                   wxString::FromUTF8("在吗"), wxDateTime::Now(), false));
    // This row number is used again after the second message, so that update has to rewrite the
    // same row in place and not add or move one.
    const int row = ChatNavigationPanel::FindRow(Nav()->GetRecentList(), "shopper@x.test");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Nav()->GetRecentList()->GetItemSubText(static_cast<unsigned>(row)), wxString::FromUTF8("【买家】在吗"));

    // The merchant's own answer names the merchant's kind.
    const wxString ownKind = UserManager::Instance()->GetCurrentUser()->GetIdTypeAsString();
    // The sender is now the merchant, yet the first argument is still the shopper: the row is
    // found by the other party, and only the kind in the brackets follows the writer.
    Nav()->UpdateRecentContact("shopper@x.test",
                               Message::Create(Message::Sent, Seller, "shopper@x.test", wxString::FromUTF8("在的"),
                                               wxDateTime::Now(), false));
    EXPECT_EQ(Nav()->GetRecentList()->GetItemSubText(static_cast<unsigned>(row)),
              wxString::FromUTF8("【") + ownKind + wxString::FromUTF8("】在的"));
}

TEST_F(NavigationTest, TheSearchListsAWholeNameFirstThenFriendsInNameOrder)
{
    // The contacts are made in an order unlike the expected one, so creation order cannot pass for
    // sorting. 小 equals the whole search text and comes first although it has no friend group. The
    // others follow as 小李, 小美, 小美丽, a shorter name before a longer one that begins with it.
    for (const auto& [jid, name, group] :
         {std::tuple{"f2@x.test", "小美丽", "我的好友"}, std::tuple{"f1@x.test", "小李", "我的好友"},
          std::tuple{"f3@x.test", "小美", "我的好友"}, std::tuple{"s@x.test", "小", ""}})
        Contact(jid, name, group)->UpdateRecentContact();
    TypeInHeaderSearch(wxString::FromUTF8("小"));

    EXPECT_EQ(Nav()->GetCurrentPage(), ChatNavigationPanel::SearchPage);
    EXPECT_EQ(Nav()->GetPreviousPage(), ChatNavigationPanel::RecentPage);
    VHeightListBox* hits = Nav()->GetSearchList();
    std::vector<wxString> names;
    for (unsigned int row = 0; row < hits->GetCount(); ++row)
        names.push_back(hits->GetItemText(row));
    EXPECT_EQ(names, (std::vector<wxString>{wxString::FromUTF8("小"), wxString::FromUTF8("小李"),
                                            wxString::FromUTF8("小美"), wxString::FromUTF8("小美丽")}));

    // An empty text, or the hint, goes back to the page before.
    chat->ContactSearchTyped(wxString::FromUTF8("小"), true);
    // The text is the same 小 that opened the search; only the second argument, which marks it as
    // the hint, differs. The page returned to is the one GetPreviousPage gave above.
    EXPECT_EQ(Nav()->GetCurrentPage(), ChatNavigationPanel::RecentPage);
}

TEST_F(NavigationTest, ConversationResetsKeepTheContactListsAndALogoutEmptiesThem)
{
    Nav()->InsertRecentContact("r@x.test", RecentContact("r@x.test", "最近", At(9)));
    Nav()->UpdateFriendContact("f@x.test", Contact("f@x.test", "好友", "我的好友"));
    // A team row takes its group from the contact's team groups, so the friend group stays empty
    // here and 客服部 is added through AddTeamGroup.
    std::shared_ptr<UserInfo> member = Contact("m@x.test", "团队", "", 5, 3);
    UserTeamInfo team;
    team.SetGroupName(wxString::FromUTF8("客服部"));
    member->AddTeamGroup(team);
    Nav()->UpdateTeamContact("m@x.test", member);
    // Looks each contact up by jid every time, because row numbers may shift when a list is
    // sorted. A missing row is -1 in the recent list but InvalidId in the grouped lists.
    const auto rowsKept = [this] {
        return ChatNavigationPanel::FindRow(Nav()->GetRecentList(), "r@x.test") >= 0 &&
               ChatNavigationPanel::FindRow(Nav()->GetFriendList(), UserInfo::GetDefaultGroupName(), "f@x.test") !=
                   GroupListBox::InvalidId &&
               ChatNavigationPanel::FindRow(Nav()->GetTeamList(), wxString::FromUTF8("客服部"), "m@x.test") !=
                   GroupListBox::InvalidId;
    };
    ASSERT_TRUE(rowsKept());

    const struct
    {
        const char* name;
        std::function<void()> reset;
        unsigned int page;
    } resets[] = {{"last conversation gone", [this] { chat->LastConversationGone(); },
                   ChatNavigationPanel::ConversationsPage},
                  {"hide and reset", [this] { chat->HideAndReset(); }, ChatNavigationPanel::RecentPage}};
    for (const auto& reset : resets)
    {
        // Every pass opens the conversation anew, since the reset before it emptied the served
        // list. Without this the second reset would start with no row, and a count of 0 would
        // prove nothing.
        Know(Buyer);
        ASSERT_TRUE(Nav()->ShowChatDialog(Buyer, false));
        reset.reset();
        EXPECT_EQ(Served()->GetCount(), 0u) << reset.name;
        EXPECT_EQ(Nav()->GetCurrentPage(), reset.page) << reset.name;
        EXPECT_EQ(Nav()->GetNavButton(reset.page)->GetStatus(), ChatNavButton::SelectedStatus) << reset.name;
        EXPECT_TRUE(rowsKept()) << reset.name;
    }

    // The last reset left the recent page showing. Moving to the team page first makes the check
    // for the recent page below depend on the logout itself.
    Nav()->ShowPage(ChatNavigationPanel::TeamPage);
    UiParam loggedOut({UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT});
    Nav()->Update(&loggedOut);
    EXPECT_EQ(Nav()->GetRecentList()->GetCount(), 0u);
    EXPECT_EQ(Nav()->GetTeamList()->GetGroupCount(), 0u);
    // The friend list loses its rows but keeps two group headers, whereas the team list above
    // loses its groups as well.
    EXPECT_EQ(Nav()->GetFriendList()->GetGroupCount(), 2u);
    EXPECT_EQ(GroupJids(Nav()->GetFriendList(), UserInfo::GetDefaultGroupName()), std::vector<wxString>{});
    EXPECT_EQ(Nav()->GetCurrentPage(), ChatNavigationPanel::RecentPage);
    EXPECT_TRUE(Nav()->GetRecentList()->IsShown());
}

TEST_F(NavigationTest, ALostConnectionGreysEveryRowAndTheReturnAsksForRecentContactsAgain)
{
    // Both contacts made here have presence 5, so a state of 1 after the disconnect is a real
    // change. They also ensure that the loops below have at least one row to check.
    Nav()->InsertRecentContact("busy@x.test", RecentContact("busy@x.test", "忙", At(9)));
    Nav()->UpdateFriendContact("on@x.test", Contact("on@x.test", "在", "我的好友", 5));
    Know(Buyer);
    ASSERT_TRUE(Nav()->ShowChatDialog(Buyer, false));

    Send({UI_CHAT_WINDOW, UI_CMD_DISCONNECTED});
    VHeightListBox* recent = Nav()->GetRecentList();
    for (unsigned int row = 0; row < recent->GetCount(); ++row)
        EXPECT_EQ(recent->GetItemState(row), 1) << row;
    GroupListBox* friends = Nav()->GetFriendList();
    for (long id = friends->GetFirstItem(UserInfo::GetDefaultGroupName()); id != GroupListBox::InvalidId;
         id = friends->GetNextItem(UserInfo::GetDefaultGroupName(), id))
        EXPECT_EQ(friends->GetItemState(id), 1);
    EXPECT_EQ(Served()->GetItemState(static_cast<unsigned>(RowOf(Buyer))), 1);
    // Held by reference and read again after the reconnect, so it must show the panel's current
    // bitmaps. GetRefData compares the shared image data: states 4, 5 and 6 use the very image of
    // state 0 while disconnected, and state 5 has its own again afterwards.
    const auto& bitmaps = Nav()->GetStateBitmaps();
    for (int state : {4, 5, 6})
        EXPECT_EQ(bitmaps.at(state).GetRefData(), bitmaps.at(0).GetRefData()) << state;

    // Signing in may already have asked for recent contacts, so the count is taken just before the
    // reconnect and only a rise counts. The request arrives asynchronously, hence the pumping
    // below.
    const size_t before = UpdatesRequestsTo(platform.GetIMServer(), "im/recentContacts");
    Send({UI_CHAT_WINDOW, UI_CMD_RECONNECTED});
    EXPECT_NE(bitmaps.at(5).GetRefData(), bitmaps.at(0).GetRefData());
    EXPECT_TRUE(PumpUntil([&] { return UpdatesRequestsTo(platform.GetIMServer(), "im/recentContacts") > before; },
                          std::chrono::seconds(10)));
}

TEST_F(NavigationTest, AStarMarkNoticeStarsTheRecentRowAndTheConversationFollows)
{
    Nav()->InsertRecentContact("fan@x.test", RecentContact("fan@x.test", "粉丝", At(9)));
    ASSERT_TRUE(Nav()->ShowChatDialog("fan@x.test", false));
    IQNotice notice;
    // The status carries a trailing letter, and the mark must still come out as 1. The contact was
    // made with star 0, so the 1 can only come from this notice.
    notice.From(IQNotice::NOTICENAME_STARMARK, R"([{"status":"1x","userJid":"fan@x.test"}])");
    // The parameter gets a pointer to the local notice, which lives past the dispatch. The rows
    // are checked straight afterwards without pumping, so the notice has to be handled within
    // Dispatch.
    UiParamXmppIqNotice param({UI_CHAT_WINDOW, UI_CMD_SERVER_NOTICE}, &notice);
    ui->Dispatch(&param);

    const int row = ChatNavigationPanel::FindRow(Nav()->GetRecentList(), "fan@x.test");
    EXPECT_EQ(Nav()->GetRecentList()->GetItemStarState(static_cast<unsigned>(row)), 1);
    EXPECT_EQ(UserManager::Instance()->GetUser("fan@x.test")->GetStarMark(), 1);
    EXPECT_EQ(Served()->GetItemStarState(static_cast<unsigned>(RowOf("fan@x.test"))), 1);
}

TEST_F(NavigationTest, ShowingTheWindowAddsBothSaleTeamsOnlyToATeamListOfAtMostOneGroup)
{
    // Logging out empties the team list, so the number of groups is known: one added group plus
    // the two sale teams makes 3.
    UiParam loggedOut({UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT});
    Nav()->Update(&loggedOut);
    Nav()->GetTeamList()->AddGroup(wxString::FromUTF8("客服部"), wxString::FromUTF8("客服部"), nullptr, true);
    UiParam show(CHAT_CMD_SHOW);
    Nav()->Update(&show);
    GroupListBox* team = Nav()->GetTeamList();
    ASSERT_EQ(team->GetGroupCount(), 3u);
    EXPECT_EQ(team->GetGroupName(1u), wxString::FromUTF8("售前"));
    EXPECT_EQ(team->GetGroupName(2u), wxString::FromUTF8("售后"));

    // Clears the three groups again. With a and b the list then holds two, more than the limit of
    // one, so showing the window adds nothing and the count stays 2.
    Nav()->Update(&loggedOut);
    team->AddGroup("a", "a", nullptr, true);
    team->AddGroup("b", "b", nullptr, true);
    Nav()->Update(&show);
    EXPECT_EQ(team->GetGroupCount(), 2u);
}

TEST_F(NavigationTest, AFriendAnswerMovesThePendingContactsRowToTheBlacklistAndClearsItsTexts)
{
    std::shared_ptr<UserInfo> contact = Contact("moved@x.test", "搬家", "我的好友");
    // The last chat gives the row a text to lose; otherwise the empty text after the move would
    // show nothing.
    contact->SetLastChatTime(At(9));
    contact->SetLastChatSenderJid("moved@x.test");
    contact->SetLastChatContent("hi");
    Nav()->UpdateFriendContact("moved@x.test", contact);
    GroupListBox* friends = Nav()->GetFriendList();
    const long id = ChatNavigationPanel::FindRow(friends, UserInfo::GetDefaultGroupName(), "moved@x.test");
    ASSERT_NE(id, GroupListBox::InvalidId);
    EXPECT_EQ(friends->GetItemSubText(id), wxString::FromUTF8("【买家】hi"));

    Nav()->SetPendingContact(contact);
    // The argument is the group the pending contact goes to. The row keeps its item id, so it is
    // moved rather than deleted and added again, and the pending contact is used up by the one
    // answer.
    Nav()->RemoveContactFromGroup(UserInfo::GetBlacklistGroupName());
    EXPECT_EQ(ChatNavigationPanel::FindRow(friends, UserInfo::GetBlacklistGroupName(), "moved@x.test"), id);
    EXPECT_EQ(friends->GetItemSubText(id), wxString());
    EXPECT_FALSE(Nav()->GetPendingContact());

    // Without a pending contact an answer changes nothing.
    Nav()->RemoveContactFromGroup(wxString());
    EXPECT_EQ(ChatNavigationPanel::FindRow(friends, UserInfo::GetBlacklistGroupName(), "moved@x.test"), id);
}

// A buyer decides how long a last message is: the rows keep a preview of a bounded length, on
// one line, in the recent list and in the friend list alike.
TEST_F(NavigationTest, ARowKeepsABoundedOneLinePreviewOfAnyLastMessage)
{
    const wxString huge = "first\nsecond " + wxString(100 * 1024, 'x');
    std::shared_ptr<UserInfo> contact = Contact("long@x.test", "长消息", "我的好友");
    contact->SetLastChatTime(At(9));
    contact->SetLastChatSenderJid("long@x.test");
    contact->SetLastChatContent(huge);
    // The friend row is filled from the contact's stored last chat, the recent row below from a
    // message. Both ways have to shorten the text alike.
    Nav()->UpdateFriendContact("long@x.test", contact);
    Nav()->UpdateRecentContact("long@x.test", Message::Create(Message::Received, "long@x.test", Seller, huge,
                                                               wxDateTime::Now(), false));
    const int row = ChatNavigationPanel::FindRow(Nav()->GetRecentList(), "long@x.test");
    ASSERT_GE(row, 0);
    const long id = ChatNavigationPanel::FindRow(Nav()->GetFriendList(), UserInfo::GetDefaultGroupName(), "long@x.test");
    ASSERT_NE(id, GroupListBox::InvalidId);
    const wxString kind = wxString::FromUTF8("【买家】");
    // The line break becomes one space, so "first second " takes 13 characters and the x's fill
    // the rest up to PreviewCharacters. The kind in brackets comes on top of that limit.
    const wxString expected = kind + "first second " + wxString(NavigationRowText::PreviewCharacters - 13, 'x');
    EXPECT_EQ(Nav()->GetRecentList()->GetItemSubText(static_cast<unsigned>(row)), expected);
    EXPECT_EQ(Nav()->GetFriendList()->GetItemSubText(id), expected);
}

// The notice that the merchant's message failed comes from the buyer's address: the row names
// the merchant, and still does when it is filled again from the contact's last chat.
TEST_F(NavigationTest, AFailureNoticeOfTheMerchantsMessageShowsAsTheMerchantsInTheRecentRow)
{
    Contact("failed@x.test", "失败");
    Message notice = Message::Create(Message::Received, "failed@x.test", Seller,
                                     wxString::FromUTF8("在的 发送失败,请重新发送"), wxDateTime::Now(), false);
    // The subject alone marks this as a failure notice, as sender and direction are those of an
    // ordinary buyer message. It must be set before the row is updated.
    notice.SetSubject(Message::subjectSendError);
    Nav()->UpdateRecentContact("failed@x.test", notice);
    const int row = ChatNavigationPanel::FindRow(Nav()->GetRecentList(), "failed@x.test");
    ASSERT_GE(row, 0);
    const wxString ownKind = UserManager::Instance()->GetCurrentUser()->GetIdTypeAsString();
    // If the merchant's kind were also 买家, the expected text would be the same for either writer
    // and the test could not tell them apart.
    ASSERT_NE(ownKind, wxString::FromUTF8("买家"));
    const wxString expected = wxString::FromUTF8("【") + ownKind + wxString::FromUTF8("】在的 发送失败,请重新发送");
    EXPECT_EQ(Nav()->GetRecentList()->GetItemSubText(static_cast<unsigned>(row)), expected);

    // The test never set a last chat on this contact, so the refilled text rests on what the
    // update above stored, including that the merchant wrote it. Inserting a known jid must reuse
    // its row.
    Nav()->InsertRecentContact("failed@x.test", UserManager::Instance()->GetUser("failed@x.test"));
    EXPECT_EQ(Nav()->GetRecentList()->GetItemSubText(static_cast<unsigned>(row)), expected);
}
