// Conversations: rows of the navigation column with their panels, delivery with badges,
// the window flash and the sound, and how a conversation ends.
#include <wx/stattext.h>

#include "ChatWindowFixture.h"
#include "CloseListBoxEvent.h"
#include "PubTools.h"
#include "bus/ChatCommand.h"
#include "chat/model/MessageDequeClientData.h"
#include "chat/navigation/ChatNavButton.h"

namespace
{
// What the conversation list raises when its buttons are pressed.
class ListButtonEvent : public CloseListBoxEvent
{
public:
    // The id is wxID_ANY, so the event type and the row are what tell the handler which button was
    // pressed and for which conversation.
    ListButtonEvent(wxEventType type, unsigned row) : CloseListBoxEvent(wxID_ANY, type, row) {}
};
}

// Each case starts logged in, with two known buyers who both have a row and a panel. The cases
// find rows through RowOf instead of fixed numbers, because inserting, closing and removing
// conversations moves them.
class ConversationsTest : public ChatWindowTest
{
protected:
    // The order matters: the buyers must be known before their conversations are inserted, since a
    // row made for an unknown jid gets no panel and the cases look panels up with Panels().at().
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        for (const char* jid : {Buyer, BuyerTwo})
            Know(jid);
        // The second buyer's conversation is open; the first one's panel is hidden.
        ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, false));
        ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, true));
        chat->Show();
        // Cleared last, so that tray updates caused by the login and the window being shown do not
        // count in a case.
        log.updates.clear();
    }

    // Looks the row up again on each call, so it stays right after rows move. The jid must have a
    // row, because the result of RowOf goes to the list unchecked.
    int BadgeOf(const wxString& jid) const { return Served()->GetItemBadge(RowOf(jid)); }
};

// The four rounds deliver to the same row, so badges have to be reset between them while the
// messages pile up. Only the subject "sys" together with remind type "2" is muted; the same
// subject with type "1" counts and flashes as usual.
TEST_F(ConversationsTest, DeliveryCountsWhatThePeerSentAndFollowsTheRemindType)
{
    struct Case
    {
        const char* remindType;
        const char* subject;
        int badge;
        int flashes;
    };
    // Two messages of the buyer and one the merchant sent from another device.
    for (const Case& row : {Case{"2", "", 2, 1}, Case{"1", "", 2, 1}, Case{"2", "sys", 0, 0}, Case{"1", "sys", 2, 1}})
    {
        UserSettings::Instance()->SetSetting(UserSettings::isRemindType, row.remindType);
        // Takes the badge back to zero. Without it the second round would show 4 instead of 2.
        chat->Directory().MarkSeen(Buyer);
        flashes = 0;
        // The third message goes from the merchant to the buyer, so a batch of three raises the
        // badge by 2.
        const std::deque<Message> batch{From(Buyer, Seller, "在吗", row.subject),
                                        From(Buyer, Seller, "还有货吗", row.subject),
                                        From(Seller, Buyer, "在的", row.subject)};
        // A muted batch is still accepted: delivery returns true even when neither badge nor flash
        // follows.
        EXPECT_TRUE(chat->Conversations().DeliverMessages(Buyer, batch));
        EXPECT_EQ(BadgeOf(Buyer), row.badge) << row.remindType << " '" << row.subject << "'";
        // The flash belongs to the batch, not to the message: two counted messages give one flash.
        EXPECT_EQ(flashes, row.flashes) << row.remindType << " '" << row.subject << "'";
    }
    const auto* data = dynamic_cast<MessageDequeClientData*>(Served()->GetItemData(RowOf(Buyer)));
    ASSERT_NE(data, nullptr);
    // Four rounds of three messages make 12, so the muted round and the merchant's own messages
    // are kept in the row as well.
    EXPECT_EQ(data->GetMessages().size(), 12u);
}

TEST_F(ConversationsTest, OnlyTheConversationOnScreenGetsNoBadgeAndTheForegroundNoFlash)
{
    foreground = true;
    EXPECT_TRUE(chat->Conversations().DeliverOneMessage(BuyerTwo, From(BuyerTwo, Seller, "你好")));
    EXPECT_EQ(BadgeOf(BuyerTwo), 0);
    EXPECT_EQ(flashes, 0);

    // Open but not on screen: the merchant has not seen it.
    chat->Hide();
    EXPECT_TRUE(chat->Conversations().DeliverOneMessage(BuyerTwo, From(BuyerTwo, Seller, "人呢")));
    // The badge is 1 and not 2, because the message delivered while the conversation was on screen
    // was never counted.
    EXPECT_EQ(BadgeOf(BuyerTwo), 1);
}

TEST_F(ConversationsTest, DeliveryWithoutARowIsRefused)
{
    // This buyer has no row from SetUp. Delivery does not create one; it returns false, and no
    // flash follows.
    EXPECT_FALSE(chat->Conversations().DeliverOneMessage(BuyerThree, From(BuyerThree, Seller, "你好")));
    EXPECT_FALSE(chat->Conversations().AppendMessagesQuietly(BuyerThree, From(BuyerThree, Seller, "你好")));
    EXPECT_EQ(flashes, 0);
}

TEST_F(ConversationsTest, UnreadNoticesRingOnceAndBlinkTheTrayWhileHidden)
{
    UserSettings::Instance()->SetSetting(UserSettings::isAudio, "1");
    UserManager::Instance()->GetUser(Buyer)->SetHasUnReadMsg(true);
    chat->Hide();
    chat->Conversations().NotifyUnread(Buyer);
    chat->Conversations().NotifyUnread(Buyer);
    // Two notices in a row, with no events pumped between them, give one sound but two tray
    // updates.
    EXPECT_EQ(sounds, std::vector<wxString>{SoundPlayer::NewMessageSound()});
    EXPECT_EQ(Only({53}), (std::vector<std::pair<int, int>>{{UI_TRAY_ICON, 53}, {UI_TRAY_ICON, 53}}));

    log.updates.clear();
    chat->Show();
    // The opposite state of the first half: the window is shown and the buyer has nothing unread,
    // so the tray gets no command 53.
    UserManager::Instance()->GetUser(BuyerTwo)->SetHasUnReadMsg(false);
    chat->Conversations().NotifyUnread(BuyerTwo);
    EXPECT_TRUE(Only({53}).empty());
}

TEST_F(ConversationsTest, APeerNobodyKnowsGetsADisabledPanelOutsideTheMap)
{
    const wxString nobody = "nobody@im.korvex.test";
    // Checks the precondition: a jid known to the user manager would not take the path for unknown
    // peers.
    ASSERT_FALSE(UserManager::Instance()->GetUser(nobody));
    ChatPanel* panel = chat->Conversations().CreateChatPanel(nobody);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetUserJid(), nobody);
    // The panel is handed to the caller but not registered, so a lookup by this jid goes on
    // finding nothing.
    EXPECT_EQ(chat->Conversations().Panels().count(nobody), 0u);
    EXPECT_FALSE(panel->GetInputView()->IsEnabled());
    EXPECT_EQ(panel->GetRightColumnMode(), ChatPanel::NoUserColumn);
}

// A row made while its buyer was unknown has no panel; once the buyer is known, opening the
// conversation gives that row its panel instead of adding a second row.
TEST_F(ConversationsTest, OpeningAContactWhoseRowHasNoPanelKeepsOneRow)
{
    const wxString late = "late@im.korvex.test";
    ASSERT_TRUE(chat->Conversations().InsertConversation(late, false, false));
    ASSERT_EQ(chat->Conversations().Panels().count(late), 0u);
    Know(late);
    EXPECT_TRUE(chat->GetNavigationPanel()->ShowChatDialog(late, false));
    int rows = 0;
    // Counts by key over the whole list, because RowOf gives a single row number and would not
    // reveal a duplicate.
    for (unsigned row = 0; row < Served()->GetCount(); ++row)
    {
        const auto* data = dynamic_cast<const MessageDequeClientData*>(Served()->GetItemData(row));
        rows += data && data->GetKey() == late ? 1 : 0;
    }
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(chat->Conversations().Panels().count(late), 1u);
}

TEST_F(ConversationsTest, RemovingTheLastRowEmptiesTheWindow)
{
    EXPECT_TRUE(chat->RemoveConversation(Buyer));
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(BuyerTwo));
    trail.clear();
    EXPECT_TRUE(chat->RemoveConversation(BuyerTwo));
    // The row is already gone, so a repeated removal reports false instead of failing.
    EXPECT_FALSE(chat->RemoveConversation(BuyerTwo));
    EXPECT_EQ(chat->GetNavigationPanel()->GetCurrentPage(), ChatNavigationPanel::ConversationsPage);
    EXPECT_TRUE(chat->Conversations().Panels().empty());
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Placeholder());
    EXPECT_EQ(chat->GetTitle(), wxString::FromUTF8("——没有进行中的对话——"));
    EXPECT_FALSE(Served()->IsShown());
    const wxStaticText* emptyText = chat->GetNavigationPanel()->GetEmptyText();
    EXPECT_TRUE(emptyText->IsShown());
    EXPECT_EQ(emptyText->GetLabel(), wxString::FromUTF8("——没有进行中的对话——"));
}

TEST_F(ConversationsTest, ClosingTheLastRowShowsTheServiceWithoutAWorkOrder)
{
    CloseListBox* workOrders = chat->GetNavigationPanel()->GetWorkOrderList();
    // With false as the second argument the conversation leaves the served list but moves to the
    // work order list, and its panel stays in the map. With true it is kept out of that list and
    // the panel goes too.
    EXPECT_TRUE(chat->Conversations().CloseConversation(Buyer, false));
    EXPECT_EQ(workOrders->GetCount(), 1u);
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(BuyerTwo));

    EXPECT_TRUE(chat->Conversations().CloseConversation(BuyerTwo, false));
    EXPECT_EQ(Served()->GetCount(), 0u);
    ASSERT_EQ(workOrders->GetCount(), 2u);
    EXPECT_EQ(workOrders->GetSelection(), 0u);
    // The panel on screen is now reached through the selected work order, although that list
    // itself stays hidden.
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(BuyerTwo));
    EXPECT_FALSE(workOrders->IsShown());
    // What counts is the served row: the panel still exists, yet closing again returns false.
    EXPECT_FALSE(chat->Conversations().CloseConversation(BuyerTwo, false));
}

TEST_F(ConversationsTest, ClosingTheLastRowKeptOutOfTheListResetsTheWindow)
{
    // Nothing moves to the work orders here, so after the second close there is no conversation
    // left to select and the placeholder takes over.
    EXPECT_TRUE(chat->Conversations().CloseConversation(Buyer, true));
    EXPECT_TRUE(chat->Conversations().CloseConversation(BuyerTwo, true));
    EXPECT_EQ(chat->GetNavigationPanel()->GetWorkOrderList()->GetCount(), 0u);
    EXPECT_TRUE(chat->Conversations().Panels().empty());
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Placeholder());
}

TEST_F(ConversationsTest, ASelectedConversationShowsItsPanelAndTitle)
{
    EXPECT_TRUE(chat->Conversations().SelectConversation(Buyer, true));
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(Buyer));
    EXPECT_EQ(Served()->GetSelection(), static_cast<unsigned int>(RowOf(Buyer)));
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(Buyer);
    EXPECT_EQ(chat->GetTitle(), PubTools::IsolatedName(buyer->GetDisplayName()) + wxString::FromUTF8("：") + buyer->GetStatusDescription());
    // A jid without a row is refused. The checks below run after this call, so they also show that
    // a refused selection leaves the current panel in place.
    EXPECT_FALSE(chat->Conversations().SelectConversation(BuyerThree, true));
    // Only one conversation panel shows at a time.
    int shown = 0;
    for (const auto& [jid, panel] : chat->Conversations().Panels())
        shown += panel->IsShown() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(chat->Conversations().Placeholder()->IsShown());
}

TEST_F(ConversationsTest, TheListsCloseButtonClosesTheConversationAndTheLastOneEmptiesTheWindow)
{
    // As the list does it: the close event while the row is still there, then the row goes.
    const auto closeRow = [this](const wxString& jid) {
        // The row number is taken once, before the event, and used again for the deletion. The
        // handler must therefore leave the row in place; if it deleted the row itself, the
        // deletion below would hit another row or none.
        const int row = RowOf(jid);
        ListButtonEvent closed(CLOSE_LIST_BOX_ITEM_CLOSED, static_cast<unsigned>(row));
        Served()->HandleWindowEvent(closed);
        Served()->DeleteItem(static_cast<unsigned>(row));
    };
    closeRow(Buyer);
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 0u);
    EXPECT_EQ(chat->Conversations().Panels().count(BuyerTwo), 1u);
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(BuyerTwo));

    closeRow(BuyerTwo);
    EXPECT_TRUE(chat->Conversations().Panels().empty());
    EXPECT_EQ(chat->GetNavigationPanel()->GetCurrentPage(), ChatNavigationPanel::ConversationsPage);
    EXPECT_EQ(Served()->GetCount(), 0u);
    EXPECT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Placeholder());
    EXPECT_EQ(chat->GetTitle(), wxString::FromUTF8("——没有进行中的对话——"));
}

TEST_F(ConversationsTest, TheStarButtonAsksTheServerToMarkTheBuyer)
{
    ListButtonEvent star(CLOSE_LIST_BOX_ITEM_STAR, static_cast<unsigned>(RowOf(Buyer)));
    Served()->HandleWindowEvent(star);
    // The request reaches the test server asynchronously, so the case waits for it, and the
    // assertion guards the field reads that follow.
    const auto request = platform.GetIMServer().WaitForRequest("*updateStarMark*");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Field("servedJid"), Buyer);
    EXPECT_EQ(request->Field("serverJid"), Seller);
    EXPECT_EQ(request->Field("starMark"), "1");
}

TEST_F(ConversationsTest, TheBadgeGoesWhenTheMerchantSeesTheConversation)
{
    // The navigation button counts conversations that wait, not messages, which is why it is
    // checked apart from the row's badge.
    const auto waiting = [this] { return chat->GetNavigationPanel()->GetNavButton(0)->GetBadgeCount(); };
    // The message has to arrive while the window is hidden, or it would not count. The badge is
    // read after Show() and is still expected to be 1, so showing the frame directly does not
    // clear it; the show command in the first case does.
    const auto badgeAfterHiddenMessage = [this] {
        chat->Hide();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // returns the badge.
        EXPECT_TRUE(chat->Conversations().DeliverOneMessage(BuyerTwo, From(BuyerTwo, Seller, "人呢")));
        chat->Show();
        return BadgeOf(BuyerTwo);
    };
    struct Case
    {
        const char* how;
        // Returns nothing, which lets the steps use fatal assertions.
        std::function<void()> see;
    };
    const Case cases[] = {
        {"the window shown", [this] {
             UiParam show(CHAT_CMD_SHOW);
             ui->Dispatch(&show);
         }},
        {"its row clicked again", [this] {
             // The selected conversation is the top row.
             ASSERT_EQ(RowOf(BuyerTwo), 0);
             for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
             {
                 wxMouseEvent event(type);
                 // Five pixels from the top lies in the first row, hence the assertion above that
                 // this conversation is row 0.
                 event.SetPosition(wxPoint(Served()->GetClientSize().GetWidth() / 2, 5));
                 event.SetEventObject(Served());
                 Served()->HandleWindowEvent(event);
             }
             // The list handles the click first; the window looks afterwards.
             PumpUntil([this] { return BadgeOf(BuyerTwo) == 0; }, std::chrono::seconds(2));
         }},
        {"an answer sent", [this] {
             const Message answer = Message::Create(Message::Sent, Seller, BuyerTwo, "ok",
                                                    wxDateTime::Now(), false);
             static_cast<IConversationHost*>(chat)->OwnMessageSent(BuyerTwo, answer);
         }},
    };
    for (const Case& c : cases)
    {
        // Exactly 1 also proves that the previous way of seeing cleared the badge; a leftover
        // would make it 2.
        ASSERT_EQ(badgeAfterHiddenMessage(), 1) << c.how;
        ASSERT_EQ(waiting(), 1) << c.how;
        c.see();
        EXPECT_EQ(BadgeOf(BuyerTwo), 0) << c.how;
        EXPECT_EQ(waiting(), 0) << c.how << ": the count of conversations waiting";
    }
}
