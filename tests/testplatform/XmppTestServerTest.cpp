/*
 * Exercises the XMPP test server through a real client session. The fixture starts a server with
 * one account and logs in before each test; the tests then send stanzas from the client, or push
 * them from the server, and look at what the other side recorded. Both ends work asynchronously,
 * so results are waited for, and a check that something did not arrive first sends a later stanza
 * and waits for its ack.
 */
#include <gtest/gtest.h>

#include "XmppClientHarness.h"
#include "XmppTestServer.h"

using namespace CoreXmpp;
using namespace std::chrono_literals;

namespace
{
const char* const User = "alice@im.korvex.test";
// An iq asks for an ack only with a req in this namespace, which extends the base address given to
// the server in the fixture.
const char* const Notice = "http://im.korvex.test/notice";

class XmppTestServerTest : public ::testing::Test
{
protected:
    XmppTestServerTest()
        : server("im.korvex.test", "http://im.korvex.test")
    {
        server.AddAccount("alice", "secret");
    }

    void SetUp() override
    {
        harness.Connect("alice", "secret", "im.korvex.test", "r", server.GetPort());
        ASSERT_TRUE(harness.WaitForState(XmppEngineState::Open));
    }

    // Sends a stanza whose req child asks for an ack of the given id. The ids begin with a digit
    // for the kind, 0 for presence, 1 for message and 2 for iq, and the server's ack settings name
    // a kind by that digit.
    void Send(const std::string& name, const std::string& reqNs, const std::string& id)
    {
        XmlElement stanza(name);
        stanza.AddChild("req", reqNs).SetAttr("id", id);
        harness.Run([&] { harness.Client().SendStanza(stanza); });
    }

    // With the default timeout this waits for an ack to arrive. With 1ms it serves as a check that
    // none has come so far, which means something only after Flush.
    bool Acked(const std::string& id, std::chrono::milliseconds timeout = 5s)
    {
        return harness.WaitForStanza("<ack id=\"" + id + "\"/>", timeout);
    }

    // Stanzas are handled in order: once the server has seen this one, any ack for earlier
    // stanzas has been written before the ack of this one.
    void Flush(const std::string& id)
    {
        Send("message", XmppNamespaces::Client, id);
        ASSERT_TRUE(Acked(id));
    }

    XmppTestServer server;
    XmppClientHarness harness;
};
}

TEST_F(XmppTestServerTest, AcknowledgesRequestIdsOfEachKind)
{
    Send("presence", XmppNamespaces::Client, "0-1");
    Send("message", XmppNamespaces::Client, "1-1");
    Send("iq", Notice, "2-1");
    EXPECT_TRUE(Acked("0-1"));
    EXPECT_TRUE(Acked("1-1"));
    EXPECT_TRUE(Acked("2-1"));

    // A req outside the namespace of its stanza kind asks for nothing.
    Send("iq", XmppNamespaces::Version, "2-version");
    Send("iq", XmppNamespaces::Client, "2-client");
    Flush("1-flush");
    EXPECT_FALSE(Acked("2-version", 1ms));
    EXPECT_FALSE(Acked("2-client", 1ms));
}

TEST_F(XmppTestServerTest, WithholdsAndDelaysAcksPerKind)
{
    // Presence acks are held back entirely and iq acks come late. Message acks are left alone, so
    // the flush below can overtake both.
    server.WithholdAcks('0', true);
    server.DelayAcks('2', 300ms);
    Send("presence", XmppNamespaces::Client, "0-held");
    Send("iq", Notice, "2-late");
    Flush("1-flush");
    EXPECT_FALSE(Acked("0-held", 1ms));
    EXPECT_FALSE(Acked("2-late", 1ms));
    // The default wait of five seconds covers the 300 ms delay, so the late ack is now seen.
    EXPECT_TRUE(Acked("2-late"));

    server.WithholdAcks('0', false);
    Send("presence", XmppNamespaces::Client, "0-again");
    EXPECT_TRUE(Acked("0-again"));
    // Lifting the hold affects later requests only: the ack withheld before is not sent
    // afterwards.
    EXPECT_FALSE(Acked("0-held", 1ms));
}

TEST_F(XmppTestServerTest, RecordsWhatEachUserSentAndWaitsForAPattern)
{
    XmlElement message("message");
    message.SetAttr("id", "generated-42");
    message.AddChild("body").SetText("a<b");
    harness.Run([&] { harness.Client().SendStanza(message); });

    // The pattern is matched against the stanza as written out, so the < of the text appears as
    // &lt; and the star covers the 42.
    EXPECT_EQ(server.WaitForStanza(User, "<message id=\"generated-*\"><body>a&lt;b</body></message>", 5s),
              "<message id=\"generated-42\"><body>a&lt;b</body></message>");
    // An empty string is the answer when the time runs out, here for a kind never sent and below
    // for a user who never connected.
    EXPECT_EQ(server.WaitForStanza(User, "<presence*", 1ms), "");
    EXPECT_EQ(server.WaitForStanza("bob@im.korvex.test", "*", 1ms), "");
    EXPECT_EQ(server.GetReceived(User), std::vector<std::string>{message.Str()});
}

TEST_F(XmppTestServerTest, TakesAChatMessageIdOnceAndAcknowledgesEveryCopy)
{
    // The repeated m-1 should be received and acknowledged but not taken again: three stanzas
    // received, two ids taken.
    for (const char* id : {"m-1", "m-2", "m-1"})
    {
        XmlElement message("message");
        message.SetAttr("id", id);
        message.AddChild("body").SetText("hi");
        message.AddChild("req").SetAttr("id", std::string("1") + id);
        harness.Run([&] { harness.Client().SendStanza(message); });
    }
    ASSERT_TRUE(Acked("1m-2"));
    // The ack for m-2 says nothing about the third stanza, which may still be on its way, so its
    // arrival is waited for.
    ASSERT_TRUE(WaitUntil([&] { return server.GetReceived(User).size() == 3; }));
    EXPECT_EQ(server.GetTakenMessageIds(User), (std::vector<std::string>{"m-1", "m-2"}));
    EXPECT_TRUE(server.GetTakenMessageIds("bob@im.korvex.test").empty());
}

TEST_F(XmppTestServerTest, PushesOnlyToConnectedUsersAndWritesThroughTheWriter)
{
    // Written without escaping, the id would close its attribute and add an iq, and the text would
    // end the message early. The count of two stanzas below shows that nothing was split off.
    XmlElement hostile("message");
    hostile.SetAttr("id", "\"/><iq type='set'/>");
    hostile.AddChild("body").SetText("</message>");
    EXPECT_TRUE(server.Push(User, hostile));
    // A bare JID reaches the user's session, a full one only the session with that resource. The
    // harness connected as r, so /other finds nobody.
    EXPECT_TRUE(server.Push("alice@im.korvex.test/r", XmlElement("presence")));
    EXPECT_FALSE(server.Push("alice@im.korvex.test/other", XmlElement("presence")));
    EXPECT_FALSE(server.Push("bob@im.korvex.test", XmlElement("presence")));
    EXPECT_TRUE(harness.WaitForStanza(hostile.Str()));
    EXPECT_TRUE(harness.WaitForStanza("<presence/>"));
    EXPECT_EQ(harness.Stanzas().size(), 2u);

    // Raw text skips the writer and goes out with its single quotes; the client reports the parsed
    // stanza, written again with double quotes.
    EXPECT_TRUE(server.PushRaw(User, "<message id='raw'/>"));
    EXPECT_TRUE(harness.WaitForStanza("<message id=\"raw\"/>"));

    EXPECT_TRUE(server.Drop(User));
    EXPECT_EQ(harness.WaitForClosure(), XmppErrorNone);
    // The client can see the closure before the server has removed the session, so the server's
    // view is polled.
    EXPECT_TRUE(WaitUntil([&] { return !server.IsOnline(User); }));
    EXPECT_FALSE(server.Push(User, XmlElement("presence")));
}

// An outage: the session dropped, every new connection closes before its stream opens while
// the server refuses, and a connection after the outage opens as before.
TEST_F(XmppTestServerTest, RefusesNewConnectionsUntilTheOutageIsLifted)
{
    // Refusing starts before the drop, which leaves no gap in which a new connection would be
    // accepted.
    server.RefuseConnections(true);
    EXPECT_TRUE(server.Drop(User));
    EXPECT_EQ(harness.WaitForClosure(), XmppErrorNone);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        XmppClientHarness again;
        again.Connect("alice", "secret", "im.korvex.test", "r", server.GetPort());
        EXPECT_NE(again.WaitForClosure(), -1) << "attempt " << attempt;
        // Closing is not enough: the count proves that the stream never reached Open on the way.
        EXPECT_EQ(again.Count(XmppEngineState::Open), 0) << "attempt " << attempt;
    }
    EXPECT_FALSE(server.IsOnline(User));

    server.RefuseConnections(false);
    XmppClientHarness after;
    after.Connect("alice", "secret", "im.korvex.test", "r", server.GetPort());
    EXPECT_TRUE(after.WaitForState(XmppEngineState::Open));
    EXPECT_TRUE(server.WaitForOnline(User, 10s));
}
