#include "LoggedInDelegates.h"

#include "HeldStoreWriter.h"
#include "XmppPlatformNamespaces.h"
#include "bus/UiModuleId.h"

using namespace std::chrono_literals;

namespace
{
const std::string SendError = "<subject>senderror</subject>";
const std::string EndService = "<subject>endService</subject>";

std::string Notice(const std::string& from)
{
    return "<iq type='set' id='n-" + from + "' from='" + from + "' to='demo@im.korvex.test'><notice xmlns='" +
           CoreXmpp::XmppPlatformNamespaces::Notice() + "'><type>push</type><data>{\"id\":\"p1\"}</data></notice></iq>";
}
}

class XmppUiDelegateTest : public LoggedInDelegates
{
protected:
    void SetUp() override
    {
        LoggedInDelegates::SetUp();
        LogIn();
    }
};

TEST_F(XmppUiDelegateTest, ArrivingMessagesAreStoredOnceAndShownByTheirSender)
{
    ASSERT_TRUE(WaitForIdType(Colleague, 3));
    // The contact list names the blacklisted sender; a sign-in that is quick to reach the
    // colleague's details may not have read it yet.
    ASSERT_TRUE(PumpUntil([] {
        const std::shared_ptr<UserInfo> spammer = UserManager::Instance()->GetUser(Blacklisted);
        return spammer && spammer->Blacklisted();
    }, 20s));
    // The engine stores each message before its ack and drops one whose id it has stored.
    Push(Chat("twice", Buyer, "你好"));
    Push(Chat("between-1", Buyer, "嗯"));
    Push(Chat("twice", Buyer, "你好"));
    Push(Chat("failed", Buyer, "a", SendError));
    Push(Chat("between-2", Buyer, "嗯"));
    Push(Chat("failed", Buyer, "b", SendError));
    Push(Chat("mine", Seller, "from my other terminal"));
    Push(Chat("staff-end", Colleague, "done", EndService));
    Push(Chat("buyer-end", Buyer, "bye", EndService));
    Push(Chat("spam", Blacklisted, "buy now"));
    Push(Chat("", Buyer, "no id one"));
    Push(Chat("", Buyer, "no id two"));
    Sync();

    const struct
    {
        const char* uid;
        const char* peer;
        int shown;
        bool stored;
    } cases[] = {
        {"twice", Buyer, 1, true},           // a repeat is dropped
        // Only the engine's own failure notices go unstored: a peer's stanza with that subject
        // is a message like any other.
        {"failed", Buyer, 1, true},
        {"mine", Seller, 0, true},           // another terminal of this account
        {"staff-end", Colleague, 0, true},   // a colleague ending a service
        {"buyer-end", Buyer, 1, true},
        {"spam", Blacklisted, 0, true},
        {"", Buyer, 2, false},               // without ids: never a repeat, not kept under ""
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ShownCount(c.uid), c.shown) << c.uid;
        EXPECT_EQ(Stored(c.uid, c.peer), c.stored) << c.uid;
    }
}

// The engine registers every sender before it hands the message on, so a sender the registry
// does not know reaches the delegate only from elsewhere; it is not shown. The delegate stores
// nothing: the engine stored what it acknowledged.
TEST_F(XmppUiDelegateTest, AMessageFromAnUnknownSenderIsNotShown)
{
    Message stranger = Message::Create(Message::Received, "nobody@im.korvex.test", Seller, "who am I", wxDateTime::Now(), false);
    stranger.SetUid("stranger");
    stranger.SetPrvSeqId("4");
    stranger.SetSeqId("5");
    ui->GetXmppDelegate().ReceiveMessage(stranger);
    Sync();

    EXPECT_EQ(ShownCount("stranger"), 0);
    EXPECT_FALSE(Stored("stranger", "nobody@im.korvex.test"));
}

// The engine found the gap as it stored the message: showing it and pulling the gap neither
// read the store nor wait for its writer, however busy the writer is with a burst.
TEST_F(XmppUiDelegateTest, AGapTheEngineFoundIsPulledWithoutWaitingForTheStore)
{
    // The buyer's first message registers the buyer.
    Sync();
    HeldStoreWriter writer;

    Message gap = Message::Create(Message::Received, Buyer, Seller, "after a gap", wxDateTime::Now(), false);
    gap.SetUid("after-gap");
    gap.SetPrvSeqId("41");
    gap.SetSeqId("42");
    gap.SetSeqStoredBefore("37");
    ui->GetXmppDelegate().ReceiveMessage(gap);
    const bool shownAtAll = PumpUntil([&] { return ShownCount("after-gap") == 1; }, 40s);
    const bool heldAllAlong = writer.Release();
    ASSERT_TRUE(shownAtAll);
    EXPECT_TRUE(heldAllAlong) << "the message waited for the store's writer";

    const std::optional<RecordedRequest> pull =
        platform.GetIMServer().WaitForRequest("im/chatMessage/queryDiffMessage", 20s);
    ASSERT_TRUE(pull.has_value());
    EXPECT_EQ(pull->Field("beginSeq"), "37");
    EXPECT_EQ(pull->Field("endSeq"), "42");
}

// A copy from another terminal of the merchant asks for its gap from the window's thread: the
// check reads the store behind the writes queued before it, without waiting for them there.
TEST_F(XmppUiDelegateTest, AGapCheckOfTheWindowDoesNotWaitForTheStoresWriter)
{
    Push(Chat("seq12", Buyer, "twelve", "", " seq='12'"));
    Sync();
    HeldStoreWriter writer;
    ui->GetXmppDelegate().PullMissingMessages(wxString::FromUTF8(Buyer), "15", "16");
    EXPECT_TRUE(writer.Release()) << "the gap check waited for the store's writer";

    const std::optional<RecordedRequest> pull =
        platform.GetIMServer().WaitForRequest("im/chatMessage/queryDiffMessage", 20s);
    ASSERT_TRUE(pull.has_value());
    EXPECT_EQ(pull->Field("beginSeq"), "12");
    EXPECT_EQ(pull->Field("endSeq"), "16");
}

TEST_F(XmppUiDelegateTest, AnIllegalLinkIsMaskedForBuyersOnly)
{
    ASSERT_TRUE(WaitForIdType(OtherShop, 2));
    const std::string link = "看看这个 http://cheap.example.com/x";
    Push(Chat("from-buyer", Buyer, link));
    Push(Chat("from-shop", OtherShop, link));
    Sync();

    for (const ShownMessage& message : shown)
    {
        if (message.uid == "from-buyer")
        {
            EXPECT_FALSE(message.hasWebAddress);
        }
        if (message.uid == "from-shop")
        {
            EXPECT_TRUE(message.hasWebAddress);
        }
    }
    EXPECT_EQ(ShownCount("from-buyer"), 1);
    EXPECT_EQ(ShownCount("from-shop"), 1);
}

TEST_F(XmppUiDelegateTest, AGapBeforeAMessageIsPulledFromTheServer)
{
    HttpTestServer& im = platform.GetIMServer();
    Push(Chat("seq12", Buyer, "twelve", "", " seq='12'"));
    Sync();
    Push(Chat("seq16", Buyer, "sixteen", "", " seq='16' prvSeq='15'"));
    Sync();

    const std::optional<RecordedRequest> pull = im.WaitForRequest("im/chatMessage/queryDiffMessage", 20s);
    ASSERT_TRUE(pull.has_value());
    EXPECT_EQ(pull->method, "GET");
    EXPECT_EQ(pull->Field("userJid"), Buyer);
    EXPECT_EQ(pull->Field("beginSeq"), "12");
    EXPECT_EQ(pull->Field("endSeq"), "16");
    EXPECT_EQ(pull->Field("maxCount"), "60");
    EXPECT_EQ(pull->Field("isReverse"), "1");
    EXPECT_TRUE(PumpUntil([&] { return Saw(UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER); }, 20s));

    // The message before is stored, or the buyer has nothing stored: nothing to pull. The pull
    // of a later gap goes out on the same puller after anything these would have asked.
    Push(Chat("seq17", Buyer, "seventeen", "", " seq='17' prvSeq='16'"));
    Push(Chat("fresh", "buyer2@im.korvex.test", "first", "", " seq='3' prvSeq='2'"));
    Sync();
    Push(Chat("seq20", Buyer, "twenty", "", " seq='20' prvSeq='19'"));
    const auto pullsFrom = [&] {
        std::vector<std::string> begins;
        for (const RecordedRequest& request : im.GetRequests())
            if (request.path == "im/chatMessage/queryDiffMessage")
                begins.push_back(request.Field("beginSeq"));
        return begins;
    };
    ASSERT_TRUE(PumpUntil([&] { return pullsFrom().size() >= 2; }, 20s));
    EXPECT_EQ(pullsFrom(), (std::vector<std::string>{"12", "17"}));
}

TEST_F(XmppUiDelegateTest, SendStatesFollowTheServersAcks)
{
    const Message sent = Message::Create(Message::Sent, Seller, Buyer, wxString::FromUTF8("您好"), wxDateTime::Now(), false);
    ASSERT_TRUE(client->SendMessageW(sent));
    ASSERT_TRUE(PumpUntil([&] { return !sendStates.empty(); }, 20s));
    EXPECT_EQ(sendStates.front(), "1 " + sent.GetUid());
}

TEST_F(XmppUiDelegateTest, ServerNoticesReachTheChatWindowThenThePushModule)
{
    log.updates.clear();
    Push(Notice("im.korvex.test"));
    ASSERT_TRUE(PumpUntil([&] { return Saw(UI_PUSH_NOTICES, UI_CMD_SERVER_NOTICE); }, 20s));
    EXPECT_EQ(Only({UI_CMD_SERVER_NOTICE, UI_CMD_CREATE}),
              (std::vector<std::pair<int, int>>{{UI_CHAT_WINDOW, UI_CMD_SERVER_NOTICE}, {UI_PUSH_NOTICES, UI_CMD_CREATE}, {UI_PUSH_NOTICES, UI_CMD_SERVER_NOTICE}}));

    log.updates.clear();
    Push(Notice(Buyer));
    Sync();
    EXPECT_TRUE(Only({UI_CMD_SERVER_NOTICE}).empty());
}

TEST_F(XmppUiDelegateTest, TheOwnPresenceIsAppliedAndAnnounced)
{
    log.updates.clear();
    ui->GetXmppDelegate().SetUserStatus(UserStatus::DoNotDisturb);
    EXPECT_EQ(UserManager::Instance()->GetCurrentUser()->GetXmppShow(), UserStatus::DoNotDisturb);
    EXPECT_EQ(log.updates, (std::vector<std::pair<int, int>>{{UI_CHAT_WINDOW, UI_CMD_USER_CHANGED}, {UI_MAIN_BAR, UI_CMD_USER_CHANGED}, {UI_CHAT_WINDOW, UI_CMD_USER_STATUS}, {UI_TRAY_ICON, UI_CMD_USER_STATUS}}));
    EXPECT_FALSE(platform.GetXmppServer().WaitForStanza(Seller, "<presence*dnd*", 20s).empty());
}
