// The chat window's bus messages as the conversation panels take them: send states, the end
// of service, typing notices and the buyer's device.
#include "ConversationPanelFixture.h"
#include "RoundedCornerButton.h"

// Sends chat window commands over the bus, or calls the panel directly, and reads the result from
// the history view, the controls and the panel's getters. A second conversation stands beside the
// one of the base fixture, so a command aimed at one panel can be checked against the other.
// Dispatch hands the message to the bus and the checks follow at once without pumping events, so
// the panels have to be done with it when the call returns. The typing test moves the fixture's
// clock instead of waiting.
class PanelCommandsTest : public ConversationPanelTest
{
protected:
    void SetUp() override
    {
        ConversationPanelTest::SetUp();
        Know(BuyerTwo);
        // The insertion has to succeed first: at() in the next line throws for a jid that has no
        // panel.
        ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
        other = chat->Conversations().Panels().at(BuyerTwo);
    }

    void Dispatch(UiAddress address, const std::vector<std::pair<const char*, wxString>>& params)
    {
        UiParam param(address);
        for (const auto& [key, value] : params)
            param.AddParam(key, value);
        ui->Dispatch(&param);
    }

    ChatPanel* other = nullptr;
};

TEST_F(PanelCommandsTest, ASendStateReachesThePanelItNamesOrEveryPanelWithoutAJid)
{
    struct Case
    {
        const char* jid;
        MessageItem::SENDTYPE expected;
    };
    for (const Case& row : {Case{"", MessageItem::SEND_FAILED}, Case{BuyerTwo, MessageItem::SEND_FAILED},
                            Case{Buyer, MessageItem::SEND_NONE}})
    {
        // A fresh message for each row starts without a send state, so the failure of one row
        // cannot satisfy the next.
        const Message message = Message::Create(Message::Sent, Seller, BuyerTwo, "ok", wxDateTime::Now(), false);
        other->DeliverMessage(message);
        // State "0" reports a failure. An empty jid and BuyerTwo both reach this panel; with Buyer
        // the message goes to the other panel and the item here keeps SEND_NONE.
        Dispatch({UI_CHAT_WINDOW, UI_CMD_SEND_STATE}, {{"userJid", row.jid}, {"sendstate", "0"}, {"messageuid", message.GetUid()}});
        EXPECT_EQ(other->GetHistoryView()->GetSendType(message.GetUid()), row.expected) << row.jid;
    }
}

TEST_F(PanelCommandsTest, ASentItemLosesItsSystemLineAndALateFailureKeepsItSent)
{
    const Message message = Sent("ok");
    panel->DeliverMessage(message);
    const wxString uid = message.GetUid();
    struct Case
    {
        const char* state;
        MessageItem::SENDTYPE expected;
    };
    // The order of the rows matters: "1" marks the item sent, then "0" arrives late for the same
    // uid and must not take that back.
    for (const Case& row : {Case{"1", MessageItem::SEND_SENT}, Case{"0", MessageItem::SEND_SENT}})
    {
        // The line carries the message's uid, which ties it to the item. It is added again in each
        // round because the round before removed it.
        View().AppendSystemMessage(U8("对方已离线"), wxDateTime::Now(), uid);
        Dispatch({UI_CHAT_WINDOW, UI_CMD_SEND_STATE}, {{"userJid", Buyer}, {"sendstate", row.state}, {"messageuid", uid}});
        EXPECT_EQ(View().GetSendType(uid), row.expected) << row.state;
        EXPECT_EQ(Entries(), std::vector<std::string>{"2 我 1: ok"}) << row.state;
    }
    // A failure of an item not sent yet marks it and leaves its line.
    const Message pending = Sent("later");
    panel->DeliverMessage(pending);
    View().AppendSystemMessage(U8("对方已离线"), wxDateTime::Now(), pending.GetUid());
    Dispatch({UI_CHAT_WINDOW, UI_CMD_SEND_STATE}, {{"userJid", Buyer}, {"sendstate", "0"}, {"messageuid", pending.GetUid()}});
    EXPECT_EQ(View().GetSendType(pending.GetUid()), MessageItem::SEND_FAILED);
    EXPECT_EQ(Entries().back(), "system: 对方已离线");
}

TEST_F(PanelCommandsTest, AFailedEndOfServiceGivesTheButtonBackAndAnEndedOneLeavesTheHistoryOnly)
{
    // Disabled by hand first, or the check after ShowServiceEnd(false) would pass even if the call
    // did nothing.
    Control("结束服务")->Disable();
    panel->ShowServiceEnd(false);
    EXPECT_TRUE(Control("结束服务")->IsEnabled());
    EXPECT_TRUE(Control("发送")->IsEnabled());

    panel->ShowServiceEnd(true);
    for (const char* control : {"发送", "结束服务", "发送图片", "发送表情", "发送文件", "截屏", "快捷短语"})
        EXPECT_FALSE(Control(control)->IsEnabled()) << control;
    EXPECT_FALSE(panel->GetInputView()->IsEnabled());
    EXPECT_TRUE(Control("聊天记录")->IsEnabled());
}

TEST_F(PanelCommandsTest, TypingCountsForTenSecondsAfterTheLastNotice)
{
    const wxDateTime start = clock;
    EXPECT_FALSE(panel->IsPeerWriting());
    // The notice at second 5 restarts the ten seconds, so typing ends after second 15 and not
    // after second 10.
    for (int second : {0, 5})
    {
        clock = start + wxTimeSpan::Seconds(second);
        panel->ShowPeerWriting();
    }
    struct Case
    {
        int second;
        bool writing;
    };
    // 12 would already be false if the first notice counted. 15 is exactly ten seconds after the
    // last one and still counts; 16 is past it.
    for (const Case& row : {Case{5, true}, Case{12, true}, Case{15, true}, Case{16, false}})
    {
        clock = start + wxTimeSpan::Seconds(row.second);
        EXPECT_EQ(panel->IsPeerWriting(), row.writing) << row.second;
    }
}

TEST_F(PanelCommandsTest, TheBuyersDeviceIsKeptForTheInformationPage)
{
    EXPECT_TRUE(panel->GetServeInfo().GetClient().empty());
    panel->ShowLastDevice("IPHONE");
    EXPECT_EQ(panel->GetServeInfo().GetClient(), "IPHONE");
    EXPECT_TRUE(panel->GetServeInfo().GetFromMessage());
}
