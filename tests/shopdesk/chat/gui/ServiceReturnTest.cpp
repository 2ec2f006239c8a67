// A buyer who writes again after the merchant ended the service: the real chat window with
// real conversation panels, the buyers and a colleague played by the test platform.
#include <string>

#include "Clicks.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "MessageItem.h"
#include "ModalScript.h"
#include "NavigationFixture.h"
#include "XmppPlatformNamespaces.h"

namespace
{
using namespace std::chrono_literals;

// A double click on a row of the recent list as the list reports it.
class RecentDoubleClick : public VHeightListBoxEvent
{
public:
    RecentDoubleClick(VHeightListBox* list, unsigned int row)
        : VHeightListBoxEvent(list->GetId(), VHEIGHT_LIST_BOX_ITEM_DCLICK, row)
    {
        SetEventObject(list);
    }
};
}

class ServiceReturnTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        chat->SetPanelFactory(nullptr);
        chat->Show();
    }

    ChatPanel* PanelOf(const wxString& jid) const
    {
        return chat->Conversations().PanelOf(jid);
    }

    // A buyer's message through the platform; the window has taken it once the buyer's record
    // holds it as the last message, which happens in the same turn as everything else it sets off.
    void Writes(const char* jid, const std::string& uid)
    {
        Push(Chat(uid, jid, uid));
        ASSERT_TRUE(PumpUntil(
            [&] {
                const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
                return user && user->GetLastChatContent() == wxString(uid);
            },
            20s))
            << uid;
    }

    // How often the conversation of `jid` shows the message.
    int TimesShown(const char* jid, const std::string& uid) const
    {
        const ChatPanel* panel = PanelOf(jid);
        if (!panel)
            return 0;
        int times = 0;
        for (const std::shared_ptr<MessageItem>& item : panel->GetHistoryView()->GetItems())
            times += item->GetMessageUid() == wxString(uid) ? 1 : 0;
        return times;
    }

    // "结束服务" then "确定" on the shown conversation; the platform's answer takes its row.
    void EndShownService(const char* jid)
    {
        ChatPanel* panel = PanelOf(jid);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(chat->Conversations().CurrentPanel(), panel);
        modals.ThenAnswer(wxID_OK);
        PressButton(Control(panel, "结束服务"));
        ASSERT_TRUE(PumpUntil([&] { return RowOf(jid) < 0; }, 20s)) << jid;
        ASSERT_FALSE(panel->GetInputView()->IsEnabled());
    }

    static wxWindow* Control(ChatPanel* panel, const char* label)
    {
        for (wxWindow* child : panel->GetChildren())
            if (child->GetLabel() == wxString::FromUTF8(label) || child->GetToolTipText() == wxString::FromUTF8(label))
                return child;
        return nullptr;
    }

    // The merchant can answer in the buyer's conversation.
    void ExpectLive(const char* jid) const
    {
        ChatPanel* panel = PanelOf(jid);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->GetInputView()->IsEnabled()) << jid;
        for (const char* control : {"发送", "结束服务", "发送图片", "发送表情", "快捷短语"})
            EXPECT_TRUE(Control(panel, control)->IsEnabled()) << jid << " " << control;
    }

    // The 消息 button counts the conversations with a badge.
    void ExpectWaitingCounted() const
    {
        int waiting = 0;
        for (unsigned int row = 0; row < Served()->GetCount(); ++row)
            waiting += Served()->GetItemBadge(row) > 0 ? 1 : 0;
        EXPECT_EQ(Nav()->GetNavButton(0)->GetBadgeCount(), waiting);
    }

    int BadgeOf(const char* jid) const { return Served()->GetItemBadge(static_cast<unsigned int>(RowOf(jid))); }

    ModalScript modals;
};

TEST_F(ServiceReturnTest, TheOnlyBuyerWritingAgainAfterTheEndIsServedAgainWhateverIsOnScreen)
{
    struct Case
    {
        const char* name;
        bool windowShown;
        // Shown like a first conversation in an empty list: read at once on the screen.
        int badge;
    };
    const Case cases[] = {
        {"its ended conversation on the screen", true, 0},
        {"the chat window hidden", false, 2},
    };
    Writes(Buyer, "hello-0");
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ++round;
        EndShownService(Buyer);
        ChatPanel* ended = PanelOf(Buyer);
        EXPECT_EQ(chat->Conversations().CurrentPanel(), ended);
        EXPECT_EQ(Served()->GetCount(), 0u);
        if (!c.windowShown)
            chat->Hide();

        const std::string first = "again-" + std::to_string(round) + "a";
        const std::string second = "again-" + std::to_string(round) + "b";
        Writes(Buyer, first);
        Writes(Buyer, second);
        ASSERT_GE(RowOf(Buyer), 0);
        EXPECT_EQ(Served()->GetCount(), 1u);
        EXPECT_EQ(BadgeOf(Buyer), c.badge);
        ExpectWaitingCounted();
        EXPECT_EQ(TimesShown(Buyer, first), 1);
        EXPECT_EQ(TimesShown(Buyer, second), 1);
        EXPECT_EQ(chat->Conversations().CurrentPanel(), PanelOf(Buyer));
        ExpectLive(Buyer);
        chat->Show();
    }

    // From the recent list the merchant reaches the same live conversation, read now.
    VHeightListBox* recent = Nav()->GetRecentList();
    const int recentRow = ChatNavigationPanel::FindRow(recent, Buyer);
    ASSERT_GE(recentRow, 0);
    RecentDoubleClick click(recent, static_cast<unsigned int>(recentRow));
    recent->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(chat->Conversations().CurrentPanel(), PanelOf(Buyer));
    EXPECT_EQ(Served()->GetCount(), 1u);
    EXPECT_EQ(BadgeOf(Buyer), 0);
    ExpectWaitingCounted();
    EXPECT_EQ(TimesShown(Buyer, "again-2b"), 1);
    ExpectLive(Buyer);
}

// An end that was the only conversation leaves its panel on the screen; a later end, with rows
// left, shows the row the list selects, so that a click on another row, or on that one, is
// answered by its own conversation.
TEST_F(ServiceReturnTest, AnEndWithRowsLeftShowsTheSelectedRowNotAnEarlierEndedConversation)
{
    Writes(Buyer, "hello-0");
    EndShownService(Buyer);
    Writes(BuyerTwo, "two-1");
    ASSERT_EQ(chat->Conversations().CurrentPanel(), PanelOf(BuyerTwo));
    Writes(BuyerThree, "three-1");
    ASSERT_GE(RowOf(BuyerThree), 0);

    EndShownService(BuyerTwo);
    ASSERT_EQ(Served()->GetCount(), 1u);
    EXPECT_EQ(Served()->GetSelection(), static_cast<unsigned int>(RowOf(BuyerThree)));
    EXPECT_EQ(chat->Conversations().CurrentPanel(), PanelOf(BuyerThree));
    EXPECT_EQ(TimesShown(BuyerThree, "three-1"), 1);
    EXPECT_EQ(BadgeOf(BuyerThree), 0);
    ExpectWaitingCounted();
    ExpectLive(BuyerThree);
}

TEST_F(ServiceReturnTest, BesideABuyerAColleagueHandedOverTheReturningBuyerWaitsWithABadgeAndIsAnswered)
{
    ASSERT_TRUE(WaitForIdType(Colleague, 3));
    UserSettings::Instance()->SetSetting("isAskAbout", "0");
    const std::string offer = "<subject value='" + std::string(BuyerTwo) +
                              ",laogu'>requestShift</subject><extension xmlns='" +
                              CoreXmpp::XmppPlatformNamespaces::Extension() +
                              "'><serveType>2</serveType><shiftgroupid>7</shiftgroupid></extension>";
    Push(Chat("offer-1", Colleague, "please", offer));
    ASSERT_TRUE(PumpUntil([&] { return platform.IsServing(Seller, BuyerTwo); }, 20s));
    Writes(BuyerTwo, "handed-1");
    Writes(Buyer, "hello-1");
    ASSERT_GE(RowOf(Buyer), 0);
    chat->Conversations().ActivateConversation(RowOf(Buyer), Served());
    EndShownService(Buyer);
    ASSERT_EQ(chat->Conversations().CurrentPanel(), PanelOf(BuyerTwo));

    Writes(Buyer, "again-1");
    Writes(Buyer, "again-2");
    ASSERT_GE(RowOf(Buyer), 0);
    EXPECT_EQ(Served()->GetCount(), 2u);
    EXPECT_EQ(BadgeOf(Buyer), 2);
    ExpectWaitingCounted();
    EXPECT_EQ(TimesShown(Buyer, "again-1"), 1);
    EXPECT_EQ(TimesShown(Buyer, "again-2"), 1);
    EXPECT_EQ(chat->Conversations().CurrentPanel(), PanelOf(BuyerTwo));

    // The merchant opens it from the recent list and answers.
    VHeightListBox* recent = Nav()->GetRecentList();
    RecentDoubleClick click(recent, static_cast<unsigned int>(ChatNavigationPanel::FindRow(recent, Buyer)));
    recent->GetEventHandler()->ProcessEvent(click);
    ChatPanel* panel = PanelOf(Buyer);
    ASSERT_EQ(chat->Conversations().CurrentPanel(), panel);
    EXPECT_EQ(BadgeOf(Buyer), 0);
    ExpectWaitingCounted();
    ExpectLive(Buyer);
    panel->GetInputView()->AddText("welcome back");
    PressButton(Control(panel, "发送"));
    EXPECT_FALSE(platform.GetXmppServer()
                     .WaitForStanza(Seller, "<message*to=\"" + std::string(Buyer) + "*welcome back*", 20s)
                     .empty());
}
