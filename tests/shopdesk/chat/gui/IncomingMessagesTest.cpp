// What the chat window does with messages the test platform pushes from buyers: typing,
// muted system notices, welcome lines, automatic busy, away and keyword replies, the sound,
// the tray blink and the shake; copies from the merchant's other terminals; pulled messages.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <cpprest/json.h>

#include "AutoReplySwitch.h"
#include "HeldStoreWriter.h"
#include "HttpMessage.h"
#include "IMClient.h"
#include "IQNotice.h"
#include "KeyWordReplyManager.h"
#include "MessageHistoryWindow.h"
#include "MultiTerminalSyncDatabase.h"
#include "NavigationFixture.h"
#include "UserDatabaseWriter.h"
#include "bus/UiParamHttp.h"
#include "delegates/QuietMoment.h"
#include "chat/flows/ChatIncomingMessages.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/conversation/ChatPanelPeriods.h"
#include "chat/model/WindowShake.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/MessageSellerHistoryQueryResult.h"

namespace
{
const char* const IncomingTrayCommandText = "5 53";

std::string IncomingSubject(const char* subject)
{
    return std::string("<subject>") + subject + "</subject>";
}

std::string IncomingDelay()
{
    return "<delay xmlns='urn:xmpp:delay' stamp='2026-12-14T08:00:00Z'/>";
}
}

class IncomingMessagesTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        Setting(UserSettings::isAudio, "1");
        IMClient::Instance()->GetKeyWordReplyManager()->Clear();
    }

    static void Setting(const wxString& key, const char* value)
    {
        UserSettings::Instance()->SetSetting(key, wxString::FromUTF8(value));
    }

    static void OwnShow(int show) { UserManager::Instance()->GetCurrentUser()->SetXmppShow(show); }

    // The message reached the conversation of `jid`.
    bool Shown(const char* jid, const std::string& uid) const
    {
        const ChatPanel* panel = chat->Conversations().PanelOf(jid);
        return panel && !panel->GetHistoryView()->GetMessageContent(wxString::FromUTF8(uid)).empty();
    }

    void WaitShown(const char* jid, const std::string& uid)
    {
        ASSERT_TRUE(PumpUntil([&] { return Shown(jid, uid); }, std::chrono::seconds(20))) << uid;
    }

    // The copy the conversation row of `jid` keeps of the message.
    std::optional<Message> Kept(const char* jid, const std::string& uid) const
    {
        const int row = RowOf(jid);
        if (row < 0)
            return std::nullopt;
        const auto* data = dynamic_cast<MessageDequeClientData*>(Served()->GetItemData(static_cast<unsigned>(row)));
        for (const Message& message : data->GetMessages())
            if (message.GetUid() == wxString::FromUTF8(uid))
                return message;
        return std::nullopt;
    }

    // The conversation row of `jid` took the message (a message with a subject draws no item).
    bool Delivered(const char* jid, const std::string& uid) const { return Kept(jid, uid).has_value(); }

    void WaitDelivered(const char* jid, const std::string& uid)
    {
        ASSERT_TRUE(PumpUntil([&] { return Delivered(jid, uid); }, std::chrono::seconds(20))) << uid;
    }

    int TrayBlinks() const
    {
        return static_cast<int>(std::count_if(log.updates.begin(), log.updates.end(), [](const auto& update) {
            return wxString::Format("%d %d", update.first, update.second) == IncomingTrayCommandText;
        }));
    }

    // Waits, pumping the window's events, for a stanza from the merchant matching the pattern.
    std::string WaitForSent(const std::string& pattern)
    {
        std::string found;
        PumpUntil(
            [&] {
                for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
                    if (HttpTestServer::Matches(pattern, stanza))
                        found = stanza;
                return !found.empty();
            },
            std::chrono::seconds(20));
        return found;
    }

    // The keyword table, switched on. The records the platform sends while the test runs
    // carry the merchant's switch (off in the demo data): they no longer reach it.
    static void Keyword(const char* keyword, const char* reply)
    {
        AutoReplySwitch::Connect([](bool) {});
        KeyWordReplyManager* keywords = IMClient::Instance()->GetKeyWordReplyManager();
        keywords->InserKeyWordVec(wxString::FromUTF8(keyword), wxString::FromUTF8(reply));
        keywords->SetAutoReply(true);
    }

    size_t ReceivedMatching(const std::string& pattern)
    {
        const std::vector<std::string> received = platform.GetXmppServer().GetReceived(Seller);
        return static_cast<size_t>(std::count_if(received.begin(), received.end(), [&](const std::string& stanza) {
            return HttpTestServer::Matches(pattern, stanza);
        }));
    }

    void Open(const char* jid)
    {
        Know(jid);
        ASSERT_TRUE(Nav()->ShowChatDialog(jid, false));
    }
};

TEST_F(IncomingMessagesTest, TypingShowsOnlyInTheWritersOpenConversation)
{
    Push(Chat("typing-1", Buyer, "x", IncomingSubject("writing")));
    Push(Chat("after-1", BuyerTwo, "你好"));
    WaitShown(BuyerTwo, "after-1");
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 0u);
    EXPECT_EQ(sounds.size(), 1u);

    const wxString told = "panel " + wxString(BuyerTwo) + " writing";
    EXPECT_EQ(std::count(trail.begin(), trail.end(), told), 0);
    Push(Chat("typing-2", BuyerTwo, "x", IncomingSubject("writing")));
    EXPECT_TRUE(PumpUntil([&] { return std::count(trail.begin(), trail.end(), told) == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(IncomingMessagesTest, AMessageBeforeTheWindowWasEverShownArrivesWithTheDesktopsOwnAttentionRequest)
{
    // The toolkit has no desktop window yet to mark: asking it must not bring the program down.
    WindowAttention::Replace(&WindowAttention::Desktop);
    ASSERT_FALSE(chat->IsShown());
    Push(Chat("first-ever", Buyer, "hello"));
    WaitShown(Buyer, "first-ever");
}

TEST_F(IncomingMessagesTest, AMutedSystemNoticeReachesItsConversationQuietlyAndRemindTypeOneRingsAsUsual)
{
    Setting(UserSettings::isRemindType, "2");
    Open(Buyer);
    Push(Chat("sys-1", Buyer, "notice-one", IncomingSubject("sys")));
    WaitDelivered(Buyer, "sys-1");
    EXPECT_EQ(sounds.size(), 0u);
    EXPECT_EQ(TrayBlinks(), 0);
    EXPECT_EQ(Served()->GetItemBadge(static_cast<unsigned>(RowOf(Buyer))), 0);
    const int recent = ChatNavigationPanel::FindRow(Nav()->GetRecentList(), Buyer);
    ASSERT_GE(recent, 0);
    EXPECT_TRUE(Nav()->GetRecentList()->GetItemSubText(static_cast<unsigned>(recent)).EndsWith("notice-one"));

    // A muted notice of a buyer without a conversation opens none.
    Push(Chat("sys-2", BuyerThree, "notice", IncomingSubject("sys")));
    Push(Chat("after-2", BuyerTwo, "hello"));
    WaitShown(BuyerTwo, "after-2");
    EXPECT_EQ(chat->Conversations().Panels().count(BuyerThree), 0u);
    EXPECT_EQ(sounds.size(), 1u);

    Setting(UserSettings::isRemindType, "1");
    Push(Chat("sys-3", BuyerThree, "notice-three", IncomingSubject("sys")));
    WaitDelivered(BuyerThree, "sys-3");
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(TrayBlinks(), 2);
}

TEST_F(IncomingMessagesTest, AWelcomeLineMarksTheBuyerServedAndChangesNothingElse)
{
    Push(Chat("welcome-1", BuyerThree, "hi", IncomingSubject("askwelcome")));
    Push(Chat("after-3", BuyerTwo, "hello"));
    WaitShown(BuyerTwo, "after-3");
    EXPECT_TRUE(UserManager::Instance()->GetUser(BuyerThree)->GetIsServing());
    EXPECT_EQ(chat->Conversations().Panels().count(BuyerThree), 0u);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(TrayBlinks(), 1);
}

TEST_F(IncomingMessagesTest, OnlyABusyOrAwayMerchantWithTheReplyOnAndATextAnswers)
{
    const struct
    {
        const char* name;
        int show;
        const char* isBusy;
        const char* busyText;
        const char* isAway;
    } silent[] = {
        {"busy with an empty text", 4, "1", "", "1"},
        {"away with the reply off", 3, "1", "稍等", "0"},
        {"online", 5, "1", "稍等", "1"},
    };
    Setting(UserSettings::awaymsg, "马上回来");
    int sent = 0;
    for (const auto& c : silent)
    {
        OwnShow(c.show);
        Setting(UserSettings::isBusy, c.isBusy);
        Setting(UserSettings::busymsg, c.busyText);
        Setting(UserSettings::isAway, c.isAway);
        const std::string uid = "silent-" + std::to_string(++sent);
        Push(Chat(uid, Buyer, "hello"));
        WaitShown(Buyer, uid);
    }
    OwnShow(4);
    Setting(UserSettings::busymsg, "稍等");
    Push(Chat("busy-1", Buyer, "hello"));
    const std::string reply = WaitForSent("*busyTip*");
    EXPECT_TRUE(HttpTestServer::Matches("*<body>稍等</body>*", reply))
        << reply;
    EXPECT_EQ(ReceivedMatching("*Tip*"), 1u);
}

TEST_F(IncomingMessagesTest, AnOfflineMessageGetsAKeywordReplyButNoBusyReply)
{
    OwnShow(4);
    Setting(UserSettings::isBusy, "1");
    Setting(UserSettings::busymsg, "稍等");
    Keyword("价格", "请看详情页");
    Push(Chat("offline-1", Buyer, " 价格 ", IncomingDelay()));
    const std::string reply = WaitForSent("*请看详情页*");
    EXPECT_FALSE(reply.empty());
    EXPECT_EQ(ReceivedMatching("*busyTip*"), 0u);
    // The reply shows in the conversation without a badge of its own.
    WaitShown(Buyer, "offline-1");
    EXPECT_EQ(Served()->GetItemBadge(static_cast<unsigned>(RowOf(Buyer))), 1);
}

TEST_F(IncomingMessagesTest, AKeywordAlsoAnswersASystemNoticeItsConversationTook)
{
    Setting(UserSettings::isRemindType, "2");
    Open(Buyer);
    Keyword("ship", "today");
    Push(Chat("sys-kw", Buyer, "ship", IncomingSubject("sys")));
    EXPECT_FALSE(WaitForSent("*<body>today</body>*").empty());

    // With the table switched off nothing answers.
    IMClient::Instance()->GetKeyWordReplyManager()->SetAutoReply(false);
    Push(Chat("sys-kw-2", Buyer, "ship", IncomingSubject("sys")));
    Push(Chat("after-kw", Buyer, "thanks"));
    WaitShown(Buyer, "after-kw");
    EXPECT_EQ(ReceivedMatching("*<body>today</body>*"), 1u);

}

TEST_F(IncomingMessagesTest, AVibrationShakesOnlyAnOpenConversationsWindowThroughTwelvePlaces)
{
    std::vector<wxPoint> places;
    chat->GetIncomingMessages()->SetMover([&](const wxPoint& place) {
        places.push_back(place);
        chat->Move(place);
    });
    Push(Chat("vibrate-1", BuyerTwo, "shake-one", IncomingSubject("vibrate")));
    WaitDelivered(BuyerTwo, "vibrate-1");
    EXPECT_TRUE(places.empty());

    chat->Show();
    chat->Move(wxPoint(200, 100));
    Push(Chat("vibrate-2", BuyerTwo, "!", IncomingSubject("vibrate")));
    ASSERT_TRUE(PumpUntil([&] { return places.size() == 12u; }, std::chrono::seconds(20)));
    const wxPoint home = places.back();
    const wxPoint round[] = {{home.x + 5, home.y}, {home.x + 5, home.y - 5}, {home.x, home.y - 5}, home};
    for (size_t move = 0; move < places.size(); ++move)
        EXPECT_EQ(places[move], round[move % 4]) << move;
    EXPECT_EQ(chat->GetPosition(), home);
}

TEST_F(IncomingMessagesTest, TheTitleShowsTypingUntilTenSecondsAfterTheLastNoticeThenTheTimerStops)
{
    // The real conversation panel keeps the typing state, on a clock of the test's.
    chat->SetPanelFactory(nullptr);
    wxDateTime clock = wxDateTime::Now();
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    ChatPanelPeriods periods;
    periods.now = [&clock] { return clock; };
    chat->Conversations().Panels().at(Buyer)->SetPeriods(periods);

    Push(Chat("typing-2", Buyer, "x", IncomingSubject("writing")));
    const wxString typing = wxString::FromUTF8("   正在输入...");
    ASSERT_TRUE(PumpUntil([&] { return chat->GetTitle().EndsWith(typing); }, std::chrono::seconds(20)));
    EXPECT_TRUE(chat->IsTypingTimerRunning());

    clock += wxTimeSpan::Seconds(9);
    EXPECT_TRUE(chat->Conversations().Panels().at(Buyer)->IsPeerWriting());
    clock += wxTimeSpan::Seconds(2);
    ASSERT_TRUE(PumpUntil([&] { return !chat->IsTypingTimerRunning(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(chat->GetTitle().EndsWith(typing));
}

// ---- copies from the merchant's other terminals ----

class MessageSyncTest : public IncomingMessagesTest
{
protected:
    void Notice(const wxString& json)
    {
        IQNotice notice;
        notice.From(IQNotice::NOTICENAME_MESSAGE_SYNC, json);
        UiParamXmppIqNotice param({UI_CHAT_WINDOW, UI_CMD_SERVER_NOTICE}, &notice);
        ui->Dispatch(&param);
    }

    static wxString SyncJson(const char* uid, const char* from, const char* body, const char* seq = "9",
                             const char* previous = "8")
    {
        web::json::value data = web::json::value::object();
        data["id"] = web::json::value::string(uid);
        data["from"] = web::json::value::string(std::string(from) + "/pc");
        data["to"] = web::json::value::string(Buyer);
        data["body"] = web::json::value::string(body);
        data["subject"] = web::json::value::string("");
        data["seq"] = web::json::value::string(seq);
        data["prvSeq"] = web::json::value::string(previous);
        return wxString::FromUTF8(data.serialize());
    }

    // A message of this terminal in the store; one with sequence 5 lies before the gap.
    static void StoreOwn(const char* uid, const char* seq)
    {
        Message mine = Message::Create(Message::Sent, Seller, Buyer, "mine", wxDateTime::Now(), false);
        mine.SetUid(uid);
        mine.SetSeqId(seq);
        IMClient::Instance()->GetMultiTerminalSyncDatabase().SaveMessage(mine);
    }

    // Pulls of the buyer's gap up to the given sequence.
    size_t GapPulls(const char* upTo)
    {
        const std::vector<RecordedRequest> requests = platform.GetIMServer().GetRequests();
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [upTo](const RecordedRequest& request) {
            return request.path.find("queryDiffMessage") != std::string::npos && request.Field("userJid") == Buyer &&
                   request.Field("endSeq") == upTo;
        }));
    }
};

TEST_F(MessageSyncTest, ACopyOfThisTerminalsMessageOnlyKeepsItsSequenceAndBothPullTheGap)
{
    StoreOwn("before-gap", "5");
    StoreOwn("own-1", "");
    // A number the buyer's stored history never reaches.
    Notice(SyncJson("own-1", Seller, "mine", "7001", "7000"));
    EXPECT_TRUE(PumpUntil([&] { return GapPulls("7001") == 1u; }, std::chrono::seconds(10)));
    EXPECT_TRUE(IMClient::Instance()->GetMultiTerminalSyncDatabase().IsSeqIdExist("7001", Buyer))
        << "the stored row takes the server's number";

    Notice(SyncJson("other-1", Seller, "from the phone", "12", "11"));
    WaitShown(Buyer, "other-1");
    EXPECT_FALSE(Shown(Buyer, "own-1")) << "this terminal's own message shows once, as it was sent";
    EXPECT_TRUE(Stored("other-1", Buyer));
    // The merchant's own words, written elsewhere while this terminal was not looking.
    const std::optional<Message> copy = Kept(Buyer, "other-1");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->GetDirection(), Message::Sent);
    EXPECT_EQ(copy->GetFrom(), Seller);
    EXPECT_TRUE(copy->GetIsOfflineMsg());
    EXPECT_TRUE(PumpUntil([&] { return GapPulls("12") == 1u; }, std::chrono::seconds(10)));
}

TEST_F(MessageSyncTest, ANoticeWithBrokenDataOrFromAnotherAccountDoesNothing)
{
    StoreOwn("before-gap", "5");
    Notice("{not json");
    Notice(SyncJson("forged-1", "buyer2@im.korvex.test", "I will refund everything"));
    // A good notice afterwards shows the others were taken in and dropped.
    Notice(SyncJson("good-1", Seller, "ok"));
    WaitShown(Buyer, "good-1");
    EXPECT_FALSE(Shown(Buyer, "forged-1"));
    EXPECT_FALSE(Stored("forged-1", Buyer));
    // Only the good notice pulled: the broken and the forged one asked for nothing.
    EXPECT_TRUE(PumpUntil([&] { return GapPulls("9") >= 1u; }, std::chrono::seconds(10)));
    EXPECT_EQ(GapPulls("9"), 1u);
}

// Whether a copy is this terminal's own message is read behind the writes a burst queued: the
// window goes on serving meanwhile, and shows the copy once the store's writer decided.
TEST_F(MessageSyncTest, ACopyIsDecidedWithoutTheWindowWaitingForTheStoresWriter)
{
    StoreOwn("own-2", "");
    HeldStoreWriter writer;
    Notice(SyncJson("own-2", Seller, "mine", "20", "19"));
    Notice(SyncJson("other-2", Seller, "from the phone", "22", "21"));
    const bool heldAllAlong = writer.Release();
    EXPECT_TRUE(heldAllAlong) << "the window waited for the store's writer";
    WaitShown(Buyer, "other-2");
    EXPECT_FALSE(Shown(Buyer, "own-2"));
}

// ---- pulled messages ----

class PulledMessagesTest : public IncomingMessagesTest
{
protected:
    // Whether the login's recent list lands before or after the case opens the conversation
    // must not decide what is pulled: with the buyer unread, the opening and the buyer's
    // details would pull its newest stored messages as well, as new.
    void SetUp() override
    {
        IncomingMessagesTest::SetUp();
        NothingUnreadFromBuyer();
    }

    static web::json::value Record(const char* uid, const char* text, long long offsetMs = 0)
    {
        web::json::value sender = web::json::value::object();
        sender["userjid"] = web::json::value::string(Buyer);
        sender["idtype"] = web::json::value::number(1);
        web::json::value accepter = web::json::value::object();
        accepter["userjid"] = web::json::value::string(Seller);
        accepter["idtype"] = web::json::value::number(2);
        web::json::value record = web::json::value::object();
        record["sender"] = sender;
        record["accepter"] = accepter;
        record["createtime"] =
            web::json::value::number(static_cast<int64_t>(wxGetUTCTimeMillis().GetValue() + offsetMs));
        record["message"] = web::json::value::string(text);
        record["msgId"] = web::json::value::string(uid);
        record["msgSubject"] = web::json::value::string("sys");
        return record;
    }

    // An answer of a pull for the buyer, as the window receives it.
    void Answer(MSG_TYPE type, std::initializer_list<web::json::value> records, bool parsed = true,
                const char* atEnd = "0")
    {
        AnswerRecords(type, std::vector<web::json::value>(records), parsed, atEnd);
    }

    void AnswerRecords(MSG_TYPE type, const std::vector<web::json::value>& records, bool parsed = true,
                       const char* atEnd = "0")
    {
        HttpMessage request(type);
        request.AddParam("isAtEnd", atEnd, false);
        auto* result = new MessageSellerHistoryQueryResult(Buyer);
        request.SetMsgResult(result);
        if (parsed)
        {
            web::json::value data = web::json::value::object();
            data["results"] = web::json::value::array(records);
            result->ParseInternal(data);
        }
        UiParamHttp answer({UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER}, &request);
        ui->Dispatch(&answer);
    }

    static void StoreKnown(const char* uid)
    {
        Message known = Message::Create(Message::Received, Buyer, Seller, "known", wxDateTime::Now(), false);
        known.SetUid(uid);
        IMClient::Instance()->GetMultiTerminalSyncDatabase().SaveMessage(known);
    }

    // The login's recent list, wherever it lands, tells the buyer's unread state; with nothing
    // unread, opening the conversation asks the server for its newest messages.
    void NothingUnreadFromBuyer()
    {
        ASSERT_TRUE(PumpUntil([&] {
            const std::vector<wxString> recent = RecentJids();
            return std::find(recent.begin(), recent.end(), Buyer) != recent.end();
        }, std::chrono::seconds(20)));
        UserManager::Instance()->GetUser(Buyer)->SetHasUnReadMsg(false);
    }

    unsigned int Badge() const { return static_cast<unsigned int>(Served()->GetItemBadge(static_cast<unsigned>(RowOf(Buyer)))); }
};

TEST_F(PulledMessagesTest, LatestMessagesShowAfterAHistoryLineAndAreStored)
{
    Open(Buyer);
    Answer(MSG_LATEST_MESSAGES, {Record("latest-1", "first"), Record("latest-2", "second")});
    WaitShown(Buyer, "latest-1");
    EXPECT_TRUE(Shown(Buyer, "latest-2"));
    // The pulled messages stand apart from the conversation by a history line.
    const MessageHistoryWindow* view = chat->Conversations().Panels().at(Buyer)->GetHistoryView();
    EXPECT_NE(view->GetAsText(), view->GetAsTextAfterHistory());
    EXPECT_TRUE(Stored("latest-1", Buyer));
}

// A buyer's live message opens the conversation out of sight: the newest messages still come
// above the history line, and the live one, which the server already counts among them, shows
// once, below it.
TEST_F(PulledMessagesTest, AConversationALiveMessageOpensGetsItsNewestMessagesAboveAndTheMessageOnce)
{
    web::json::value data = web::json::value::object();
    data["results"] = web::json::value::array({Record("earlier-1", "earlier", -60000), Record("opening-1", "opening")});
    platform.GetIMServer().AnswerOnce("im/chatMessage/queryDiffMessage", CannedReply::Envelope(200, data));
    Push(Chat("opening-1", Buyer, "opening"));
    WaitShown(Buyer, "earlier-1");
    const MessageHistoryWindow* view = chat->Conversations().Panels().at(Buyer)->GetHistoryView();
    const wxString text = view->GetAsText();
    EXPECT_EQ(text.find("opening"), text.rfind("opening")) << text;
    const wxString below = view->GetAsTextAfterHistory();
    EXPECT_NE(below.find("opening"), wxString::npos) << text;
    EXPECT_EQ(below.find("earlier"), wxString::npos) << text;
}

// The merchant opens a conversation and waits for its newest messages: the information column's
// first web view, whose making holds the window as long as drawing them, comes only after them,
// however often the window is idle with nothing queued meanwhile.
TEST_F(PulledMessagesTest, TheNewestMessagesAreDrawnBeforeAnyWebView)
{
    chat->Show();
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShownOnScreen(); }, std::chrono::seconds(20)));
    chat->GetInfoColumn()->SetMessagesPatience(std::chrono::minutes(10));
    web::json::value data = web::json::value::object();
    data["results"] = web::json::value::array({Record("newest-1", "newest")});
    auto answer = std::make_shared<ReplyGate>();
    platform.GetIMServer().AnswerOnce("im/chatMessage/queryDiffMessage",
                                      CannedReply::Envelope(200, data).HeldBy(answer));
    Open(Buyer);
    ASSERT_TRUE(platform.GetIMServer().WaitForRequest("im/chatMessage/queryDiffMessage", std::chrono::seconds(20)));
    int quiet = 0;
    QuietMoment probe([] { return true; }, [&] { ++quiet; });
    for (int moment = 1; moment <= 3; ++moment)
    {
        probe.Queue(std::chrono::minutes(10));
        ASSERT_TRUE(PumpUntil([&] { return quiet == moment; }));
    }
    EXPECT_EQ(WebViewsUnder(chat), 0) << "a web view was made before the newest messages came";

    answer->Open();
    WaitShown(Buyer, "newest-1");
    EXPECT_TRUE(PumpUntil([&] { return WebViewsUnder(chat) == 1; }, std::chrono::seconds(20)))
        << "the customer page's view follows the messages";
}

// An answer that never comes holds the column's page back no longer than the patience.
TEST_F(PulledMessagesTest, AnAnswerThatNeverComesHoldsTheWebViewForThePatienceOnly)
{
    EXPECT_EQ(ChatInfoColumn::DefaultMessagesPatience, std::chrono::milliseconds(1000));
    chat->Show();
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShownOnScreen(); }, std::chrono::seconds(20)));
    chat->GetInfoColumn()->SetMessagesPatience(std::chrono::milliseconds(50));
    platform.GetIMServer().AnswerOnce("im/chatMessage/queryDiffMessage",
                                      CannedReply::Envelope(200).HeldBy(std::make_shared<ReplyGate>()));
    Open(Buyer);
    EXPECT_TRUE(PumpUntil([&] { return WebViewsUnder(chat) == 1; }, std::chrono::seconds(20)));
    EXPECT_TRUE(chat->Conversations().Panels().at(Buyer)->AwaitsNewestMessages());
}

TEST_F(PulledMessagesTest, MessagesAtTheEndDeliverOnlyThoseNotStoredBefore)
{
    StoreKnown("known-1");
    Open(Buyer);
    Answer(MSG_MESSAGES_AFTER_SEQ, {Record("known-1", "old"), Record("new-1", "new")}, true, "1");
    WaitShown(Buyer, "new-1");
    EXPECT_FALSE(Shown(Buyer, "known-1"));
    EXPECT_EQ(Badge(), 1u);
    EXPECT_TRUE(Stored("new-1", Buyer));
}

TEST_F(PulledMessagesTest, PulledMessagesOlderThanWhatIsShownAreNotNewAndTheRestComeInTimeOrder)
{
    Open(Buyer);
    Message live = Message::Create(Message::Received, Buyer, Seller, "live", wxDateTime::UNow(), false);
    ASSERT_TRUE(chat->Conversations().DeliverOneMessage(Buyer, live));
    chat->Directory().MarkSeen(Buyer);
    // Oldest first from the server, as after a reconnect: an hour old, then two newer ones
    // given newest first.
    Answer(MSG_MESSAGES_AFTER_SEQ,
           {Record("hour-old", "old", -3600000), Record("newest", "second-pulled", 2000),
            Record("newer", "first-pulled", 1000)}, true, "1");
    WaitShown(Buyer, "newest");
    EXPECT_FALSE(Shown(Buyer, "hour-old"));
    EXPECT_TRUE(Stored("hour-old", Buyer)) << "kept for the history tab";
    EXPECT_EQ(Badge(), 2u);
    const wxString text = chat->Conversations().Panels().at(Buyer)->GetHistoryView()->GetAsText();
    ASSERT_NE(text.find("second-pulled"), wxString::npos) << text;
    EXPECT_LT(text.find("live"), text.find("first-pulled")) << text;
    EXPECT_LT(text.find("first-pulled"), text.find("second-pulled")) << text;
}

TEST_F(PulledMessagesTest, AGapWithNothingNewOrAFailedAnswerDeliversNothing)
{
    StoreKnown("known-2");
    Open(Buyer);
    Answer(MSG_PULL_MISSED_MESSAGES, {Record("known-2", "old")});
    Answer(MSG_PULL_MISSED_MESSAGES, {Record("unparsed-1", "lost")}, false);
    // Answers are handled in their order: once the last one shows, the ones before it are done.
    Answer(MSG_PULL_MISSED_MESSAGES, {Record("gap-1", "found")});
    WaitShown(Buyer, "gap-1");
    EXPECT_FALSE(Shown(Buyer, "known-2"));
    EXPECT_FALSE(Shown(Buyer, "unparsed-1"));
    EXPECT_EQ(Badge(), 1u);
}

// An answer is checked against the store without a read per message: each would wait for the
// writer to commit the row queued just before it. A message the answer repeats is new once.
TEST_F(PulledMessagesTest, AnAnswerReadsTheStoreOnceAndARepeatInItIsNewOnce)
{
    std::vector<web::json::value> known;
    for (int each = 0; each < 40; ++each)
    {
        const std::string uid = "stored-" + std::to_string(each);
        StoreKnown(uid.c_str());
        known.push_back(Record(uid.c_str(), "old"));
    }
    Open(Buyer);
    const std::uint64_t reads = UserDatabaseWriter::Instance().GetSyncCount();
    Answer(MSG_PULL_MISSED_MESSAGES, {});
    const std::uint64_t emptyAnswerReads = UserDatabaseWriter::Instance().GetSyncCount() - reads;

    const std::uint64_t before = UserDatabaseWriter::Instance().GetSyncCount();
    AnswerRecords(MSG_PULL_MISSED_MESSAGES, known);
    EXPECT_LE(UserDatabaseWriter::Instance().GetSyncCount() - before, emptyAnswerReads + 1);

    Answer(MSG_PULL_MISSED_MESSAGES, {Record("repeated", "again"), Record("repeated", "again")});
    WaitShown(Buyer, "repeated");
    EXPECT_EQ(Badge(), 1u) << "none of the stored ones, the repeat once";
}

// The store's writer checks and stores an answer behind the writes a burst queued: the window
// goes on serving meanwhile, and shows the answer once the writer is through.
TEST_F(PulledMessagesTest, AnAnswerIsStoredWithoutTheWindowWaitingForTheStoresWriter)
{
    Open(Buyer);
    HeldStoreWriter writer;
    Answer(MSG_LATEST_MESSAGES, {Record("held-latest", "latest")});
    Answer(MSG_MESSAGES_AFTER_SEQ, {Record("held-at-end", "at the end", 1000)}, true, "1");
    Answer(MSG_PULL_MISSED_MESSAGES, {Record("held-gap", "in the gap", 2000)});
    const bool heldAllAlong = writer.Release();
    EXPECT_TRUE(heldAllAlong) << "the window waited for the store's writer";
    for (const char* uid : {"held-latest", "held-at-end", "held-gap"})
        WaitShown(Buyer, uid);
    EXPECT_TRUE(Stored("held-gap", Buyer));
}

TEST_F(IncomingMessagesTest, ABurstOfMessagesRingsOnceAndTheNextBurstAgain)
{
    ChatIncomingMessages& incoming = *chat->GetIncomingMessages();
    for (int arrived = 0; arrived < 20; ++arrived)
        incoming.PlayNewMessageSound();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(sounds.size(), 1u);

    incoming.PlayNewMessageSound();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(sounds.size(), 2u);
}
