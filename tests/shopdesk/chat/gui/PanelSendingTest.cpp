// What the merchant composes in the conversation panel reaches the buyer, or stays in the
// editor with a tip; the history shows each sent message sending, then sent or failed.
#include "Clicks.h"
#include "ClientConfig.h"
#include "ConversationPanelFixture.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindowReSendMsgEvent.h"
#include "bus/FileUploadEvent.h"

namespace
{}

class PanelSendingTest : public ConversationPanelTest
{
protected:
    wxString EditorText() const { return panel->GetInputView()->GetContent().GetAsMessageText(); }

    // Waits for a chat stanza to the buyer whose body matches.
    bool BuyerGets(const std::string& pattern)
    {
        std::string found;
        PumpUntil([&] {
            found = platform.GetXmppServer().WaitForStanza(Seller, "<message*" + pattern + "*",
                                                           std::chrono::milliseconds(1));
            return !found.empty();
        });
        return !found.empty();
    }

    void Type(const char* text) { panel->GetInputView()->AddText(U8(text)); }
};

TEST_F(PanelSendingTest, EnterSendsTextAndEmojiAsOneMessageThatGoesFromSendingToSent)
{
    platform.GetXmppServer().WithholdAcks('1', true);
    Type("你好");
    panel->GetInputView()->ReplaceWithEmoji("0101", true);
    const size_t before = SentStanzas();
    PressEnter();
    PumpUntil([&] { return NewestItem() != nullptr; });

    ASSERT_TRUE(BuyerGets("<body>你好[emo:0101]</body>"));
    EXPECT_EQ(SentStanzas(), before + 1);
    const std::shared_ptr<MessageItem> item = NewestItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(Describe(*item), "2 我 1: 你好[emo:0101]");
    EXPECT_EQ(item->GetSendType(), MessageItem::SEND_SENDING);
    EXPECT_TRUE(EditorText().empty());

    platform.GetXmppServer().WithholdAcks('1', false);
    panel->SendMessage(U8("再来一句"));
    EXPECT_TRUE(PumpUntil([&] { return View().GetSendType(NewestItem()->GetMessageUid()) == MessageItem::SEND_SENT; }));
}

// The column learns of the answer from the send itself, before the server acknowledged it:
// the buyer's recent row shows it as the last message.
TEST_F(PanelSendingTest, ASentMessageIsTheBuyersLastMessageInTheRecentRowAtOnce)
{
    platform.GetXmppServer().WithholdAcks('1', true);
    ASSERT_TRUE(panel->SendMessage(U8("马上发货")));
    VHeightListBox* recent = chat->GetNavigationPanel()->GetRecentList();
    const int row = ChatNavigationPanel::FindRow(recent, Buyer);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(recent->GetItemSubText(static_cast<unsigned>(row)).EndsWith(U8("】马上发货")));
    EXPECT_EQ(View().GetSendType(NewestItem()->GetMessageUid()), MessageItem::SEND_SENDING);
    platform.GetXmppServer().WithholdAcks('1', false);
}

TEST_F(PanelSendingTest, AResendGoesOutUnderTheMessagesOwnIdAndTheItemTurnsSent)
{
    // A message of the merchant that the engine reported as not delivered.
    platform.GetXmppServer().WithholdAcks('1', true);
    ASSERT_TRUE(panel->SendMessage(U8("第二遍")));
    const wxString second = NewestItem()->GetMessageUid();
    // The server decides on the ack as the copy arrives: acks stay withheld until it has.
    ASSERT_TRUE(BuyerGets("<body>第二遍</body>"));
    UiParam report({UI_CHAT_WINDOW, UI_CMD_SEND_STATE});
    report.AddParam("userJid", Buyer);
    report.AddParam("sendstate", "0");
    report.AddParam("messageuid", second);
    ui->Dispatch(&report);
    ASSERT_EQ(View().GetSendType(second), MessageItem::SEND_FAILED);
    platform.GetXmppServer().WithholdAcks('1', false);

    // The failure mark is drawn beside the bubble, and a click on it resends.
    View().Refresh();
    View().Update();
    ASSERT_TRUE(PumpUntil([&] { return !ItemOf(second)->GetResendRect().IsEmpty(); })) << "no failure mark drawn";
    const wxPoint mark = ItemOf(second)->GetResendRect().GetPosition() + wxSize(2, 2);
    const size_t before = SentStanzas();
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent click(type);
        click.SetPosition(mark);
        click.m_leftDown = type == wxEVT_LEFT_DOWN;
        click.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(click);
    }

    // The same id: a platform that had the first copy takes this one for the same message.
    // The resend leaves through the connection's thread: the copy is waited for, then counted.
    EXPECT_TRUE(PumpUntil([&] { return SentStanzas() > before; }));
    EXPECT_TRUE(BuyerGets("id=\"" + second.utf8_string() + "\"*<body>第二遍</body>"));
    EXPECT_EQ(SentStanzas(), before + 1);
    EXPECT_EQ(NewestItem()->GetMessageUid(), second);
    EXPECT_EQ(Describe(*NewestItem()), "2 我 1: 第二遍");
    EXPECT_TRUE(PumpUntil([&] { return View().GetSendType(second) == MessageItem::SEND_SENT; }));
}

TEST_F(PanelSendingTest, WithoutAConnectionTheTipShowsAndTheEditorKeepsItsText)
{
    // The password changed meanwhile: the client cannot connect again.
    platform.GetXmppServer().AddAccount("demo", "changed");
    ASSERT_TRUE(platform.GetXmppServer().Drop(Seller));
    ASSERT_TRUE(PumpUntil([&] { return !client->IsConnected(); }));
    Type("还在吗");
    PressButton(Control("发送"));
    EXPECT_EQ(TipText(), "发送失败，请检查网络，重新登录或稍后再试！");
    EXPECT_EQ(EditorText(), U8("还在吗"));

    // The editor's own send key meets the refusal of the engine.
    PressEnter();
    EXPECT_EQ(TipText(), "发送失败，请检查网络，重新登录或稍后再试！");
    EXPECT_EQ(EditorText(), U8("还在吗"));
    EXPECT_FALSE(NewestItem());
}

TEST_F(PanelSendingTest, TextWithTwoPicturesLeavesAsOneMessageOnceBothAreUploaded)
{
    FileServer& files = platform.GetFileServer();
    files.HoldUploads();
    Type("看图");
    wxArrayString pictures;
    pictures.Add(MakePicture("one.png"));
    pictures.Add(MakePicture("two.png"));
    panel->GetInputView()->ReplaceWithLocalBitmaps(pictures);
    const size_t before = SentStanzas();
    panel->SendMessage();
    EXPECT_TRUE(EditorText().empty());
    ASSERT_TRUE(files.WaitForUploads(2));

    // Meanwhile a new text waits in the editor, and another conversation's failed upload
    // leaves this batch alone.
    FileUploadEvent foreign(wxID_ANY, FILE_UPLOAD_EVENT);
    foreign.SetStatus(0);
    foreign.SetSecondValue(MakePicture("elsewhere.png"));
    panel->OnFileUpload(foreign);
    Type("还有");
    panel->SendMessage();
    EXPECT_EQ(TipText(), "正在发送消息，请稍候！");
    EXPECT_EQ(EditorText(), U8("还有"));
    EXPECT_EQ(SentStanzas(), before);

    EXPECT_EQ(View().GetHint(), U8("正在发送图片..."));
    files.ReleaseUploads();
    // The platform's file server is named by its address (127.0.0.1): its pictures are the
    // platform's own and reach the buyer as pictures, not as masked links.
    const std::string server = ClientConfig::Instance()->GetFileHttpServer().GetFullServer().ToStdString();
    ASSERT_NE(server.find("127.0.0.1"), std::string::npos);
    ASSERT_TRUE(BuyerGets("<body>看图[img:" + server + "/files/upload-*][img:" + server + "/files/upload-*]</body>"));
    EXPECT_EQ(SentStanzas(), before + 1);
    EXPECT_EQ(Describe(*NewestItem()).find("******"), std::string::npos) << Describe(*NewestItem());
    EXPECT_TRUE(View().GetHint().empty()) << "the hint goes with the last upload";
}

TEST_F(PanelSendingTest, AFailedUploadOfItsOwnDropsTheBatchWithATip)
{
    platform.GetFileServer().QueueUploadReply({500, "broken", "text/plain"});
    wxArrayString pictures;
    pictures.Add(MakePicture("one.png"));
    panel->GetInputView()->ReplaceWithLocalBitmaps(pictures);
    const size_t before = SentStanzas();
    panel->SendMessage();
    ASSERT_TRUE(PumpUntil([&] { return TipText() == "图片发送失败！"; }));
    EXPECT_EQ(SentStanzas(), before);
    EXPECT_TRUE(View().GetHint().empty()) << "the hint goes with the failed upload";

    // The batch is gone: the next text leaves at once.
    Type("文字");
    panel->SendMessage();
    EXPECT_TRUE(BuyerGets("<body>文字</body>"));
}

TEST_F(PanelSendingTest, APictureMessageThatCannotLeaveGoesBackIntoTheEditor)
{
    FileServer& files = platform.GetFileServer();
    files.HoldUploads();
    wxArrayString pictures;
    pictures.Add(MakePicture("one.png"));
    panel->GetInputView()->ReplaceWithLocalBitmaps(pictures);
    panel->SendMessage();
    ASSERT_TRUE(files.WaitForUploads(1));
    // The password changed meanwhile: the client cannot connect again.
    platform.GetXmppServer().AddAccount("demo", "changed");
    ASSERT_TRUE(platform.GetXmppServer().Drop(Seller));
    ASSERT_TRUE(PumpUntil([&] { return !client->IsConnected(); }));
    files.ReleaseUploads();

    ASSERT_TRUE(PumpUntil([&] { return TipText() == "发送失败，请检查网络，重新登录或稍后再试！"; }));
    EXPECT_TRUE(EditorText().StartsWith("[img:"));
    EXPECT_FALSE(NewestItem());
}

TEST_F(PanelSendingTest, ALinkOutsideThePlatformLeavesMaskedAsTheHistoryShowsIt)
{
    ASSERT_TRUE(panel->SendMessage(U8("看这个 http://evil.example/x")));
    std::string stanza;
    ASSERT_TRUE(PumpUntil([&] {
        stanza = platform.GetXmppServer().WaitForStanza(Seller, "<message*<body>看这个 *", std::chrono::milliseconds(1));
        return !stanza.empty();
    }));
    EXPECT_EQ(stanza.find("evil.example"), std::string::npos) << stanza;
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].find("evil.example"), std::string::npos) << entries[0];
    EXPECT_EQ(entries[1], "system: 您发送了非Korvex域名的链接，为了保证您和他人的账户安全，已将其屏蔽。【Korvex】");
}

TEST_F(PanelSendingTest, NothingLeavesForABlacklistedBuyer)
{
    Know(Blacklisted);
    ASSERT_TRUE(PumpUntil([&] { return UserManager::Instance()->GetUser(Blacklisted)->Blacklisted(); }));
    ASSERT_TRUE(chat->Conversations().InsertConversation(Blacklisted, false, true));
    ChatPanel* blocked = chat->Conversations().Panels().at(Blacklisted);
    blocked->GetInputView()->AddText("hello");
    const size_t before = SentStanzas();
    blocked->SendMessage();
    EXPECT_EQ(blocked->GetTip()->GetTip().utf8_string(), "您已将 \u200E\u2068广告号\u2069 加入黑名单，不能发送消息或图片！");
    EXPECT_EQ(blocked->GetInputView()->GetContent().GetAsMessageText(), "hello");
    EXPECT_EQ(SentStanzas(), before);
}
