#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "CannedReply.h"
#include "ChatEngineFixture.h"
#include "FailureReportPacing.h"
#include "FailureReports.h"
#include "MultiTerminalSyncDatabase.h"
#include "RecordedRequest.h"
#include "ReplyGate.h"
#include "SqlDatabase.h"
#include "UserDatabaseWriter.h"

namespace
{
using namespace std::chrono_literals;

const std::string BuyerPhone = "buyer@im.korvex.test/phone";

std::string Chat(const std::string& id, const std::string& body, const std::string& from = BuyerPhone)
{
    return "<message id='" + id + "' type='chat' from='" + from + "' to='shop1@im.korvex.test'><body>" + body +
           "</body></message>";
}

// The platform's own error form: message type "cancel" with an error element typed "error".
std::string CancelError(const std::string& id, const std::string& from = BuyerPhone)
{
    return "<message id='" + id + "' type='cancel' from='" + from +
           "' to='shop1@im.korvex.test'><body>hello</body><error type='error'/></message>";
}

class IMClientMessageReceiveTest : public ChatEngineFixture
{
protected:
    void SetUp() override
    {
        ChatEngineFixture::SetUp();
        LogIn();
    }

    void TearDown() override
    {
        ChatEngineFixture::TearDown();
        client->GetMessageManager()->SetReportClock(&std::chrono::steady_clock::now);
    }

    // The failure reports are paced by a clock that moves only when the case steps it.
    void PaceReportsByTheCase()
    {
        client->GetMessageManager()->SetReportClock(
            [this] { return std::chrono::steady_clock::time_point{} + std::chrono::seconds(reportClock_.load()); });
    }
    void StepReportClock(std::chrono::seconds step) { reportClock_ += step.count(); }

    std::vector<std::string> AckIds() const
    {
        std::vector<std::string> ids;
        for (const XmlElement& ack : ReceivedByServer("ack"))
            ids.push_back(ack.GetAttr("id"));
        return ids;
    }

    // A plain message after the pushed ones: once the engine has passed it on and the server
    // has its ack, everything pushed before it has been handled.
    void Sync()
    {
        const std::string id = "sync-" + std::to_string(++syncs_);
        Push(Chat(id, "sync"));
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<std::string> ids = AckIds();
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        }));
        ASSERT_TRUE(WaitUntil([&] {
            for (const Message& message : Received())
                if (message.GetUid() == wxString(id))
                    return true;
            return false;
        }));
    }

    // What reached the GUI program, without the sync messages.
    std::vector<Message> Delivered()
    {
        std::vector<Message> delivered;
        for (const Message& message : Received())
            if (!message.GetUid().StartsWith("sync-"))
                delivered.push_back(message);
        return delivered;
    }

    std::vector<std::string> Acked() const
    {
        std::vector<std::string> acked;
        for (const std::string& id : AckIds())
            if (id.rfind("sync-", 0) != 0)
                acked.push_back(id);
        return acked;
    }

    size_t ErrorReports() { return platform.GetIMServer().GetRequestsTo("im/collect/xmppError").size(); }

    std::string ReportedText(size_t index)
    {
        return RecordedRequest::DecodeForm(platform.GetIMServer().GetRequestsTo("im/collect/xmppError").at(index).body)
            .at("message");
    }

private:
    int syncs_ = 0;
    std::atomic<long long> reportClock_{0};
};
}

TEST_F(IMClientMessageReceiveTest, MessagesAreAckedInThePlatformsFormAndAStoredOneIsDropped)
{
    Push(Chat("m1", "first"));
    Push(Chat("m1", "first"));
    Push(Chat("m2", "second"));
    Push(Chat("m1", "first again"));
    Sync();

    // Every copy is acknowledged, since the server sends again what it has no ack for; only
    // the first is kept and passed on.
    EXPECT_EQ(Acked(), (std::vector<std::string>{"m1", "m1", "m2", "m1"}));
    std::vector<wxString> uids;
    for (const Message& message : Delivered())
        uids.push_back(message.GetUid());
    EXPECT_EQ(uids, (std::vector<wxString>{"m1", "m2"}));
    const Message first = Delivered().front();
    EXPECT_EQ(first.GetFrom(), Buyer);
    EXPECT_EQ(first.GetFromResource(), "phone");
    EXPECT_EQ(first.GetContent(), "first");
    size_t firstRows = 0;
    for (const MultiTerminalSyncDatabase::ReadMessage& row : MultiTerminalSyncDatabase().GetNewestMessages(Buyer, 10))
        firstRows += row.id == "m1" ? 1 : 0;
    EXPECT_EQ(firstRows, 1u);
}

// The server forgets a message once it has the ack: acknowledged means kept, even when the
// GUI program never gets to the message (a stalled window, then a kill).
TEST_F(IMClientMessageReceiveTest, AMessageIsAcknowledgedOnlyOnceItsRowIsStored)
{
    // The store's writer is busy with an earlier write until the test lets it go.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    UserDatabaseWriter::Instance().Enqueue([released](SqlDatabase&) { released.wait(); });

    Push(Chat("kept", "please keep me"));
    // A server notice after it: once its ack is at the server, the message's stanza has been
    // handled, and an ack sent at once would have gone out before the notice's.
    Push("<iq type='set' id='n1' from='im.korvex.test' to='" + std::string(FullJid) + "'><notice xmlns='" +
         CoreXmpp::XmppPlatformNamespaces::Notice() + "'><type>push</type><data>{\"id\":\"p1\"}</data></notice></iq>");
    ASSERT_NE(xmpp.WaitForStanza(BareJid, "<ack id=\"n1\"/>", 10s), "");
    EXPECT_EQ(Acked(), std::vector<std::string>{"n1"});

    release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return Acked() == std::vector<std::string>{"n1", "kept"}; }));
    // Nobody but the engine stored it: this test's message callback only records.
    EXPECT_TRUE(MultiTerminalSyncDatabase().IsMsgIdExist("kept", Buyer));
}

// The store looks for missing rows before each message as it keeps it, in arrival order, and
// the answer travels with the message, so that the GUI program need not read the store for it.
TEST_F(IMClientMessageReceiveTest, EachMessageCarriesTheNewestStoredSequenceNotAboveItsPrevious)
{
    const std::string OtherBuyer = "other@im.korvex.test/pc";
    const struct
    {
        const char* uid;
        const char* seq;
        const char* previous;
        std::string from;
        const char* storedBefore;
    } cases[] = {
        {"s12", "12", "", BuyerPhone, ""},
        {"s16", "16", "15", BuyerPhone, "12"},  // 13 to 15 are missing
        {"s17", "17", "16", BuyerPhone, "16"},  // nothing missing
        {"s15", "15", "14", BuyerPhone, "12"},  // late: the rows above its previous do not count
        {"o3", "3", "2", OtherBuyer, ""},       // another buyer's rows do not count
    };
    for (const auto& c : cases)
    {
        std::string attributes = std::string(" seq='") + c.seq + "'";
        if (*c.previous)
            attributes += std::string(" prvSeq='") + c.previous + "'";
        Push("<message id='" + std::string(c.uid) + "' type='chat' from='" + c.from + "' to='shop1@im.korvex.test'" +
             attributes + "><body>numbered</body></message>");
    }
    Sync();

    const std::vector<Message> delivered = Delivered();
    ASSERT_EQ(delivered.size(), std::size(cases));
    for (size_t each = 0; each < delivered.size(); ++each)
    {
        EXPECT_EQ(delivered[each].GetUid(), cases[each].uid);
        ASSERT_TRUE(delivered[each].GetSeqStoredBefore().has_value()) << cases[each].uid;
        EXPECT_EQ(*delivered[each].GetSeqStoredBefore(), cases[each].storedBefore) << cases[each].uid;
    }
}

// Stanzas a buyer (or a bounce) can make the merchant's client receive.
TEST_F(IMClientMessageReceiveTest, HostileStanzasNeitherInjectStanzasNorSpeakForThePeer)
{
    const std::string markupId = "x\"/><message to=\"victim@im.korvex.test\"><body>pwn</body></message><ack id=\"y";
    struct Case
    {
        const char* name;
        std::string stanza;
        std::vector<std::string> acked;
        size_t delivered;
        size_t reported;
    };
    const std::vector<Case> cases = {
        {"id with quotes and angle brackets",
         "<message id='x&quot;/&gt;&lt;message to=&quot;victim@im.korvex.test&quot;&gt;&lt;body&gt;pwn&lt;/body&gt;"
         "&lt;/message&gt;&lt;ack id=&quot;y' type='chat' from='" +
             BuyerPhone + "'><body>hi</body></message>",
         {markupId}, 1, 0},
        {"standard bounce of the merchant's own text",
         "<message id='b1' type='error' from='" + BuyerPhone +
             "'><body>my own words</body><error type='cancel'><service-unavailable "
             "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></message>",
         {}, 0, 0},
        {"error typed error outside the cancel form",
         "<message id='e1' type='chat' from='" + BuyerPhone + "'><body>x</body><error type='error'/></message>",
         {}, 0, 0},
        {"the platform's cancel form", CancelError("c1"), {}, 1, 1},
        {"no id", Chat("", "no id"), {}, 1, 0},
        {"no sender", "<message id='n1' type='chat'><body>from nobody</body></message>", {"n1"}, 0, 0},
    };
    for (const Case& test : cases)
    {
        const size_t acked = Acked().size();
        const size_t delivered = Delivered().size();
        const size_t reported = ErrorReports();
        Push(test.stanza);
        Sync();
        if (test.reported > 0)
        {
            ASSERT_TRUE(WaitUntil([&] { return ErrorReports() >= reported + test.reported; })) << test.name;
        }

        const std::vector<std::string> acks = Acked();
        EXPECT_EQ(std::vector<std::string>(acks.begin() + acked, acks.end()), test.acked) << test.name;
        EXPECT_EQ(Delivered().size() - delivered, test.delivered) << test.name;
        EXPECT_EQ(ErrorReports() - reported, test.reported) << test.name;
    }
    for (const std::string& text : xmpp.GetReceived(BareJid))
        EXPECT_EQ(text.find("<message"), std::string::npos) << text;
}

TEST_F(IMClientMessageReceiveTest, CancelErrorIsShownEveryOtherTimeAndReportedOnceAWindowWithTheCopiesCounted)
{
    PaceReportsByTheCase();
    Push(CancelError("c1"));
    Push(CancelError("c1"));
    Push(CancelError("c1"));
    Sync();
    ASSERT_TRUE(WaitUntil([&] { return ErrorReports() >= 1; }));

    const std::vector<Message> shown = Delivered();
    ASSERT_EQ(shown.size(), 2u);
    for (const Message& message : shown)
    {
        EXPECT_EQ(message.GetSubject(), Message::subjectErrorMessage);
        EXPECT_EQ(message.GetContent(), wxString::FromUTF8("hello 发送失败,请重发或者重新登录！"));
    }
    EXPECT_EQ(ErrorReports(), 1u);
    const RecordedRequest report = platform.GetIMServer().GetRequests().front();
    EXPECT_EQ(report.method, "POST");
    EXPECT_NE(report.path.find("im/collect/xmppError"), std::string::npos);
    const auto fields = RecordedRequest::DecodeForm(report.body);
    EXPECT_EQ(fields.at("userJid"), BareJid);
    EXPECT_EQ(fields.at("message"), "uid = c1;from = buyer@im.korvex.test;to = shop1@im.korvex.test;fromresource = "
                                    "phone;message = hello;");
    EXPECT_TRUE(Acked().empty());

    // The next window's first report tells how many notices went unreported before it.
    StepReportClock(FailureReportPacing::DefaultWindow);
    Push(CancelError("c2"));
    Sync();
    ASSERT_TRUE(WaitUntil([&] { return ErrorReports() >= 2; }));
    EXPECT_EQ(ReportedText(1), "uid = c2;from = buyer@im.korvex.test;to = shop1@im.korvex.test;fromresource = "
                               "phone;message = hello;unreported = 2;");
}

// A peer or a server can send thousands of failure notices; each report is a request the
// logout would otherwise wait for, and the server here never answers one until the end.
TEST_F(IMClientMessageReceiveTest, AFloodOfFailureNoticesCostsAFewReportsAndTheLogoutWaitsForNone)
{
    PaceReportsByTheCase();
    auto held = std::make_shared<ReplyGate>();
    platform.GetIMServer().Answer("im/collect/xmppError", CannedReply::Envelope(200).HeldBy(held));
    // Longer than the case may take: a logout that waited for a held report would not return.
    client->SetHttpTimeout(std::chrono::hours(1));
    const size_t perWindow = FailureReportPacing::ReportsPerWindow;
    const size_t peers = 2 * perWindow;
    const size_t noticesEach = 20;
    const auto flood = [&](const std::string& round) {
        for (size_t each = 0; each < noticesEach; ++each)
            for (size_t peer = 0; peer < peers; ++peer)
                Push(CancelError(round + std::to_string(each) + "-" + std::to_string(peer),
                                 "peer" + std::to_string(peer) + "@im.korvex.test/pc"));
        Sync();
    };
    const auto reportedWith = [&](const std::string& text) {
        for (size_t index = 0; index < ErrorReports(); ++index)
            if (ReportedText(index).find(text) != std::string::npos)
                return true;
        return false;
    };
    flood("a");
    StepReportClock(FailureReportPacing::DefaultWindow);
    flood("b");
    // The next window's first report counts what the first window left out.
    const std::string leftOut = "unreported = " + std::to_string(peers * noticesEach - perWindow) + ";";
    ASSERT_TRUE(WaitUntil([&] { return reportedWith(leftOut); })) << ErrorReports() << " reports";
    ASSERT_TRUE(WaitUntil([&] { return ErrorReports() >= 2 * perWindow; }));
    EXPECT_EQ(Delivered().size(), 2 * peers * noticesEach);
    // The server took none of them: later windows add no more.
    StepReportClock(FailureReportPacing::DefaultWindow);
    flood("c");
    EXPECT_EQ(ErrorReports(), FailureReports::MostInFlight);

    std::atomic<bool> loggedOut{false};
    std::thread logout([&] {
        client->Stop();
        loggedOut = true;
    });
    const bool returned = WaitUntil([&] { return loggedOut.load(); }, 60s);
    held->Open();
    logout.join();
    EXPECT_TRUE(returned) << "the logout waited for the reports the server held";
}

TEST_F(IMClientMessageReceiveTest, UnknownSenderIsRegisteredBeforeTheCallbackAndQueriedOnce)
{
    const wxString known = "known@im.korvex.test";
    KnowPeer(known);
    std::vector<bool> registeredAtCallback;
    client->GetMessageManager()->SetMessageCallback([&](Message& message) {
        std::lock_guard<std::mutex> lock(mutex);
        registeredAtCallback.push_back(UserManager::Instance()->UserExists(message.GetFrom()));
        received.push_back(message);
    });

    Push("<message id='u1' type='chat' from='" + BuyerPhone +
         "'><body>hi</body><extension xmlns='" + CoreXmpp::XmppPlatformNamespaces::Extension() +
         "'><time>1451703845000</time></extension></message>");
    Push(Chat("u2", "again"));
    Push(Chat("k1", "hi", "known@im.korvex.test/pc"));
    Sync();

    EXPECT_EQ(std::count(registeredAtCallback.begin(), registeredAtCallback.end(), false), 0);
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(Buyer);
    ASSERT_TRUE(buyer);
    EXPECT_EQ(buyer->GetLastChatTime(), Delivered().front().GetTime());
    // The sync messages come from the buyer too, who is known by then.
    EXPECT_EQ(Queried(), std::vector<wxString>{Buyer});
}
