#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <wx/debug.h>

#include "ChatEngineFixture.h"
#include "MultiTerminalSyncDatabase.h"

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class IMClientMessageSendTest : public ChatEngineFixture
{
protected:
    // The merchant's chat stanza as the server received it.
    XmlElement SentStanza(const wxString& uid)
    {
        const std::string stanza = xmpp.WaitForStanza(BareJid, "<message*" + uid.utf8_string() + "*", 10s);
        return stanza.empty() ? XmlElement("none") : ParseStanza(stanza);
    }

    static std::string ChildText(const XmlElement& stanza, const char* name)
    {
        const XmlElement* child = stanza.FirstChild(name, XmppNamespaces::Client);
        return child ? child->GetText() : std::string("<none>");
    }

    static std::string ChildId(const XmlElement& stanza, const char* name)
    {
        const XmlElement* child = stanza.FirstChild(name, XmppNamespaces::Client);
        return child ? child->GetAttr("id") : std::string("<none>");
    }
};

std::vector<std::string> assertions;

void RecordAssertion(const wxString&, int, const wxString&, const wxString& condition, const wxString&)
{
    assertions.push_back(condition.utf8_string());
}
}

TEST_F(IMClientMessageSendTest, AcknowledgedMessageIsStoredSentAndReportedOnce)
{
    LogIn();
    const Message message = Outgoing(wxString::FromUTF8("您好，已经发货了"));

    ASSERT_TRUE(client->SendMessageW(message));

    EXPECT_TRUE(MultiTerminalSyncDatabase().IsMsgIdExist(message.GetUid(), Buyer));
    const XmlElement stanza = SentStanza(message.GetUid());
    EXPECT_EQ(ChildText(stanza, "body"), "您好，已经发货了");
    EXPECT_EQ(ChildId(stanza, "req"), "1" + message.GetUid().utf8_string());
    ASSERT_TRUE(WaitForReports(1));
    // A second message's report proves that the first was not reported twice meanwhile.
    const Message marker = Outgoing("marker");
    ASSERT_TRUE(client->SendMessageW(marker));
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(Reports(), (std::vector<SendReport>{{true, message.GetUid(), Buyer}, {true, marker.GetUid(), Buyer}}));
    EXPECT_EQ(client->GetMessageManager()->GetSendMessageCount(), 0u);
    EXPECT_TRUE(Received().empty());
}

TEST_F(IMClientMessageSendTest, UnacknowledgedMessagesFailOnceAfterTheTimeoutWithANoticeFromTheKnownPeer)
{
    struct Case
    {
        const char* text;
        const char* peer;
        // Empty: no notice, the peer is unknown to the registry.
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"123456789012345", Buyer, "123456789012345 发送失败,请重新发送"},
        {"1234567890123456", Buyer, "123456789012345...... 发送失败,请重新发送"},
        {"hello", "stranger@im.korvex.test", ""},
    };
    const auto timeout = 100ms;
    LogIn(timeout);
    KnowPeer(Buyer);
    xmpp.WithholdAcks('1', true);

    const auto sent = Clock::now();
    std::vector<Message> messages;
    for (const Case& test : cases)
    {
        messages.push_back(Outgoing(wxString::FromUTF8(test.text), test.peer));
        ASSERT_TRUE(client->SendMessageW(messages.back()));
    }
    EXPECT_EQ(client->GetMessageManager()->GetSendMessageCount(), cases.size());
    ASSERT_TRUE(WaitForReports(cases.size()));
    EXPECT_GE(Clock::now() - sent, timeout);
    EXPECT_EQ(client->GetMessageManager()->GetSendMessageCount(), 0u);
    // Stopping ends the sweeps: whatever was reported by now is all there is.
    client->Stop();

    std::vector<SendReport> expected;
    std::vector<wxString> notices;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        expected.push_back({false, messages[i].GetUid(), cases[i].peer});
        if (*cases[i].notice)
            notices.push_back(wxString::FromUTF8(cases[i].notice));
    }
    std::vector<SendReport> reported = Reports();
    std::sort(reported.begin(), reported.end(), [](const SendReport& a, const SendReport& b) { return a.uid < b.uid; });
    std::sort(expected.begin(), expected.end(), [](const SendReport& a, const SendReport& b) { return a.uid < b.uid; });
    EXPECT_EQ(reported, expected);

    std::vector<wxString> shown;
    for (const Message& notice : Received())
    {
        EXPECT_EQ(notice.GetDirection(), Message::Received);
        EXPECT_EQ(notice.GetSubject(), Message::subjectSendError);
        EXPECT_EQ(notice.GetFrom(), Buyer);
        EXPECT_EQ(notice.GetTo(), BareJid);
        EXPECT_FALSE(notice.GetIsErrorMessage());
        shown.push_back(notice.GetContent());
    }
    std::sort(shown.begin(), shown.end());
    std::sort(notices.begin(), notices.end());
    EXPECT_EQ(shown, notices);
}

TEST_F(IMClientMessageSendTest, StopReportsPendingMessagesFailedAndForgetsThem)
{
    LogIn();
    xmpp.WithholdAcks('1', true);
    const Message message = Outgoing("still waiting");
    ASSERT_TRUE(client->SendMessageW(message));

    client->Stop();

    EXPECT_EQ(Reports(), (std::vector<SendReport>{{false, message.GetUid(), Buyer}}));
    EXPECT_EQ(client->GetMessageManager()->GetSendMessageCount(), 0u);
}

// The session dropped before the server's acks came (withheld here, so that no ack can slip out
// before the drop on a loaded machine): the server has every message, and says so after the
// reconnection.
TEST_F(IMClientMessageSendTest, SendsInFlightAtADropAreSettledByTheServersAcksAfterTheReconnection)
{
    // Short, so that a send left unsettled after the reconnection fails within the test.
    LogIn(2s);
    xmpp.WithholdAcks('1', true);
    std::vector<Message> sent;
    for (const char* text : {"one", "two", "three"})
    {
        sent.push_back(Outgoing(text));
        ASSERT_TRUE(client->SendMessageW(sent.back()));
    }
    for (const Message& message : sent)
        ASSERT_EQ(SentStanza(message.GetUid()).GetName(), "message");
    const size_t loginsBefore = xmpp.GetLogins().size();
    // A withheld ack is never sent later: the copies after the reconnection get theirs.
    xmpp.WithholdAcks('1', false);
    ASSERT_TRUE(xmpp.Drop(FullJid));
    ASSERT_TRUE(WaitUntil([&] { return xmpp.GetLogins().size() > loginsBefore && client->IsConnected(); }));

    ASSERT_TRUE(WaitForReports(sent.size()));
    std::vector<SendReport> expected;
    for (const Message& message : sent)
        expected.push_back({true, message.GetUid(), Buyer});
    EXPECT_EQ(Reports(), expected);
    // Sent again under their own ids and ack ids, in the order first sent, so the server can
    // tell each copy from a new message.
    std::vector<std::string> copies;
    for (const XmlElement& stanza : ReceivedByServer("message"))
        copies.push_back(stanza.GetAttr("id") + "/" + ChildId(stanza, "req"));
    std::vector<std::string> twice;
    for (int round = 0; round < 2; ++round)
        for (const Message& message : sent)
            twice.push_back(message.GetUid().utf8_string() + "/1" + message.GetUid().utf8_string());
    EXPECT_EQ(copies, twice);
    EXPECT_TRUE(Received().empty()) << "no failure notice";
    EXPECT_EQ(MultiTerminalSyncDatabase().GetNewestMessages(Buyer, 10).size(), sent.size());
}

// A failed message sent again by the merchant goes out under its own id and keeps its one row.
TEST_F(IMClientMessageSendTest, AResendOfAFailedMessageKeepsItsIdAndItsRow)
{
    LogIn(500ms);
    xmpp.WithholdAcks('1', true);
    const Message message = Outgoing("再发一次");
    ASSERT_TRUE(client->SendMessageW(message));
    ASSERT_TRUE(WaitForReports(1));
    xmpp.WithholdAcks('1', false);

    ASSERT_TRUE(client->SendMessageW(message));

    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(Reports(), (std::vector<SendReport>{{false, message.GetUid(), Buyer}, {true, message.GetUid(), Buyer}}));
    EXPECT_EQ(ReceivedByServer("message").size(), 2u);
    EXPECT_EQ(MultiTerminalSyncDatabase().GetNewestMessages(Buyer, 10).size(), 1u);
}

// Acks the server echoes, or a peer forges: only a message this session sent is reported,
// and a late ack of a failed one still says the server has it.
TEST_F(IMClientMessageSendTest, AcksReportOnlyMessagesOfThisSession)
{
    // Long enough for every marker's ack to come back in time, even on a loaded machine.
    LogIn(1s);
    const Message failed = Outgoing("too late");
    xmpp.WithholdAcks('1', true);
    ASSERT_TRUE(client->SendMessageW(failed));
    ASSERT_TRUE(WaitForReports(1));
    xmpp.WithholdAcks('1', false);
    const Message acked = Outgoing("in time");
    ASSERT_TRUE(client->SendMessageW(acked));
    ASSERT_TRUE(WaitForReports(2));

    struct Case
    {
        const char* name;
        std::string ackId;
        std::vector<SendReport> reported;
    };
    const std::vector<Case> cases = {
        {"late ack of a failed message", "1" + failed.GetUid().utf8_string(), {{true, failed.GetUid(), Buyer}}},
        {"the same late ack again", "1" + failed.GetUid().utf8_string(), {}},
        {"second ack of an acknowledged message", "1" + acked.GetUid().utf8_string(), {}},
        {"ack for an id never sent", "1NEVER-SENT", {}},
        {"ack id with quotes and angle brackets", "1\"/><message to='x'/><ack id=\"", {}},
        {"message uid behind another sender's digit", "2" + acked.GetUid().utf8_string(), {}},
    };
    for (const Case& test : cases)
    {
        const size_t before = Reports().size();
        XmlElement ack("ack");
        ack.SetAttr("id", test.ackId);
        ASSERT_TRUE(xmpp.Push(BareJid, ack)) << test.name;
        // The marker's ack follows the pushed one on the same stream.
        const Message marker = Outgoing("marker");
        ASSERT_TRUE(client->SendMessageW(marker));
        ASSERT_TRUE(WaitUntil([&] {
            for (const SendReport& report : Reports())
                if (report.uid == marker.GetUid())
                    return true;
            return false;
        })) << test.name;
        std::vector<SendReport> expected = test.reported;
        expected.push_back({true, marker.GetUid(), Buyer});
        const std::vector<SendReport> all = Reports();
        EXPECT_EQ(std::vector<SendReport>(all.begin() + before, all.end()), expected) << test.name;
    }
}

// What the server would end the session over never leaves: the message fails at once (long
// before its ack could time out) and the next one goes out in the same session.
TEST_F(IMClientMessageSendTest, AMessageTheServerWouldRefuseFailsAndTheSessionStays)
{
    LogIn(std::chrono::hours(1));
    KnowPeer(Buyer);
    struct Case
    {
        std::string name;
        Message message;
    };
    std::vector<Case> cases;
    // A lone surrogate is what a wide string turns into bytes that are not UTF-8.
    const wxString notUtf8 = wxString("k") + wxUniChar(0xD800);
    for (const wxString& key : {wxString("bad key"), wxString("a><b"), notUtf8})
    {
        Message message = Outgoing("with a bad key");
        message.AddExtention(key, "1");
        cases.push_back({"bad key " + std::to_string(cases.size() + 1), message});
    }
    cases.push_back({"300 KiB", Outgoing(wxString(300 * 1024, 'x'))});
    for (const Case& c : cases)
    {
        const size_t before = Reports().size();
        ASSERT_TRUE(client->SendMessageW(c.message)) << c.name;
        const Message next = Outgoing("next");
        ASSERT_TRUE(client->SendMessageW(next)) << c.name;
        ASSERT_TRUE(WaitUntil([&] { return Reports().size() >= before + 2; })) << c.name;

        std::vector<SendReport> reports = Reports();
        reports.erase(reports.begin(), reports.begin() + static_cast<std::ptrdiff_t>(before));
        std::sort(reports.begin(), reports.end(), [](const SendReport& a, const SendReport&) { return !a.acked; });
        EXPECT_EQ(reports, (std::vector<SendReport>{{false, c.message.GetUid(), Buyer}, {true, next.GetUid(), Buyer}}))
            << c.name;
        EXPECT_TRUE(client->IsConnected()) << c.name;
    }
    for (const std::string& stanza : xmpp.GetReceived(BareJid))
        EXPECT_EQ(stanza.find("with a bad key"), std::string::npos) << stanza;
    // Each failure comes back as a notice from the peer, as a time-out does.
    ASSERT_TRUE(WaitForReceived(cases.size()));
    EXPECT_EQ(Received().size(), cases.size());
}

TEST_F(IMClientMessageSendTest, SendMessageWIsRefusedWhileNotConnected)
{
    const Message message = Outgoing("not yet");

    EXPECT_FALSE(client->SendMessageW(message));

    EXPECT_EQ(MultiTerminalSyncDatabase().GetMessageCount().GetValue(), 0);
    EXPECT_EQ(client->GetMessageManager()->GetSendMessageCount(), 0u);
    LogIn();
    // Anything held back during the handshake would have left before this.
    ASSERT_TRUE(client->SendRaw("<presence/>"));
    ASSERT_FALSE(xmpp.WaitForStanza(BareJid, "<presence/>", 10s).empty());
    EXPECT_TRUE(ReceivedByServer("message").empty());
}

TEST_F(IMClientMessageSendTest, SendRawRefusesAnEmptyText)
{
    wxSetAssertHandler(RecordAssertion);
    LogIn();

    EXPECT_FALSE(client->SendRaw(""));
    EXPECT_EQ(assertions, std::vector<std::string>{"false"});
    EXPECT_TRUE(client->SendRaw("<presence/>"));
    EXPECT_FALSE(xmpp.WaitForStanza(BareJid, "<presence/>", 10s).empty());
}

TEST(MessageWaitsTest, RealDefaults)
{
    const MessageSender::Waits sender;
    EXPECT_EQ(sender.timeout, std::chrono::seconds(30));
    EXPECT_EQ(sender.sweep, std::chrono::seconds(2));
    const MessagePuller::Waits puller;
    EXPECT_EQ(puller.idleSleep, std::chrono::seconds(1));
}
