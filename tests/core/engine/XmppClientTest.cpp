/*
 * Drives the XMPP client over real loopback sockets and checks what it reports and what it puts on
 * the wire. Tests of ordinary sessions log in to a test server that knows one account, then push
 * stanzas, close the session or read back what arrived. Negotiation tests use a peer that sends a
 * prepared reply, for offers and refusals that have to be exact. A harness wraps each client: work
 * on the client goes through its Run, and results are awaited through its Wait methods before
 * states are counted, since network events come in their own time.
 */
#include <array>
#include <atomic>

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "XmlWriter.h"
#include "XmppClientHarness.h"
#include "XmppTestServer.h"

using namespace CoreXmpp;
using namespace std::chrono_literals;

namespace
{
const char* const XmppClientDomain = "im.korvex.test";
// The server and the pushed extension elements are given this same namespace.
const char* const XmppClientExt = "http://im.korvex.test";

class XmppClientTest : public ::testing::Test
{
protected:
    XmppClientTest()
        : server(XmppClientDomain, XmppClientExt)
    {
        server.AddAccount("alice", "secret");
    }

    // Returns false if the client does not reach Open, so callers wrap it in ASSERT_TRUE and stop
    // before using a session that is not there.
    bool LogIn(XmppClientHarness& harness, const std::string& resource = "r1")
    {
        harness.Connect("alice", "secret", XmppClientDomain, resource, server.GetPort());
        return harness.WaitForState(XmppEngineState::Open);
    }

    XmppTestServer server;
};

// A peer that answers the client's first bytes with a fixed text and then only listens.
class CannedPeer
{
public:
    // Port 0 lets the system pick a free port. The acceptor is bound and listening once
    // constructed, so Port can be used, and a client can connect, as soon as the constructor
    // returns.
    explicit CannedPeer(std::string reply)
        : acceptor_(io_, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)),
          reply_(std::move(reply))
    {
        // Queued before the thread starts, because run returns at once when the context has no
        // work.
        acceptor_.async_accept(socket_, [this](const boost::system::error_code& error) {
            if (!error)
                Read();
        });
        thread_ = std::thread([this] { io_.run(); });
    }

    ~CannedPeer()
    {
        // The thread has to be joined before the members go: its handlers use the socket, the
        // buffer and the received text.
        io_.stop();
        thread_.join();
    }

    unsigned short Port() const { return acceptor_.local_endpoint().port(); }
    std::string Received()
    {
        // The peer's thread appends to this text while the test's thread reads it, so a copy is
        // taken under the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    void Read()
    {
        // One read is pending at a time, and its handler starts the next. The buffer is a member
        // because it has to outlive this call.
        socket_.async_read_some(boost::asio::buffer(buffer_), [this](const boost::system::error_code& error,
                                                                     std::size_t size) {
            // No further read is queued after an error or a close by the client, so the thread
            // runs out of work and ends.
            if (error)
                return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.append(buffer_.data(), size);
            }
            // The reply goes out on the first bytes only. It is sent from the member, which stays
            // alive until the write is done; an empty reply makes a peer that accepts and reads
            // but never answers.
            if (!replied_ && !reply_.empty())
                boost::asio::async_write(socket_, boost::asio::buffer(reply_), [](auto, auto) {});
            replied_ = true;
            Read();
        });
    }

    // Declared before the acceptor and the socket, which are built on it and must be destroyed
    // before it.
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::ip::tcp::socket socket_{io_};
    std::string reply_;
    std::array<char, 4096> buffer_{};
    // Touched by the peer's thread alone, so it needs no lock.
    bool replied_ = false;
    std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

// Announces version 1.0, which the client requires: the XmppErrorVersion case below builds its own
// header without it.
const std::string ServerHeader = XmlWriter::StreamHeader(XmppNamespaces::Client, {{"id", "x"}, {"version", "1.0"}});
}

TEST_F(XmppClientTest, LogsInWithPlainNodeAndPasswordAndBindsTheResource)
{
    XmppClientHarness harness;
    ASSERT_TRUE(LogIn(harness, "tok_WindowsDesktop"));

    const std::vector<XmppLoginRecord> logins = server.GetLogins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].mechanism, "PLAIN");
    // A PLAIN message has three parts: the identity to act as, the login name and the password.
    // The first is left empty, and the name is the bare node without its domain.
    EXPECT_EQ(logins[0].authzid, "");
    EXPECT_EQ(logins[0].node, "alice");
    EXPECT_EQ(logins[0].password, "secret");
    EXPECT_EQ(logins[0].resource, "tok_WindowsDesktop");
    EXPECT_TRUE(logins[0].accepted);
    EXPECT_EQ(harness.Run([&] { return harness.Client().GetJid(); }), "alice@im.korvex.test/tok_WindowsDesktop");
    EXPECT_TRUE(server.IsOnline("alice@im.korvex.test/tok_WindowsDesktop"));
    EXPECT_EQ(harness.Count(XmppEngineState::Open), 1);
}

TEST_F(XmppClientTest, StanzasSentDuringTheHandshakeAreHeldAndRawTextIsDropped)
{
    XmppClientHarness harness;
    harness.Connect("alice", "secret", XmppClientDomain, "r1", server.GetPort());
    // Both sends are made before Open is awaited. SendStanza keeps its element for later, while
    // SendRaw returns false to tell the caller that its text was not taken.
    const bool rawTaken = harness.Run([&] {
        XmlElement message("message");
        message.SetAttr("id", "early");
        harness.Client().SendStanza(message);
        return harness.Client().SendRaw("<ack id=\"raw-early\"/>");
    });
    EXPECT_FALSE(rawTaken);
    ASSERT_TRUE(harness.WaitForState(XmppEngineState::Open));
    EXPECT_FALSE(server.WaitForStanza("alice@im.korvex.test", "<message id=\"early\"/>", 5s).empty());
    EXPECT_TRUE(harness.Run([&] { return harness.Client().SendRaw("<ack id=\"raw-late\"></ack>"); }));
    // The server records a stanza as its own writer writes it, so the ack sent with a separate
    // closing tag is looked up in the short form.
    EXPECT_FALSE(server.WaitForStanza("alice@im.korvex.test", "<ack id=\"raw-late\"/>", 5s).empty());
    // By now the later raw text has arrived, so an earlier one, had it been sent, would already be
    // in this list.
    for (const std::string& received : server.GetReceived("alice@im.korvex.test"))
        EXPECT_EQ(received.find("raw-early"), std::string::npos);
}

TEST_F(XmppClientTest, LoginFailuresReportTheirErrorOnce)
{
    struct Case
    {
        std::string user;
        std::string password;
        std::string domain;
        int error;
    };
    // A wrong password and an unknown user give the same error. An empty user has an error of its
    // own, and other.test is a domain this server does not host, so it ends the stream rather than
    // refusing the login.
    const Case cases[] = {
        {"alice", "wrong", XmppClientDomain, XmppErrorUnauthorized},
        {"nobody", "secret", XmppClientDomain, XmppErrorUnauthorized},
        {"", "secret", XmppClientDomain, XmppErrorMissingUsername},
        {"alice", "secret", "other.test", XmppErrorStream},
    };
    for (const Case& c : cases)
    {
        XmppClientHarness harness;
        harness.Connect(c.user, c.password, c.domain, "r", server.GetPort());
        EXPECT_EQ(harness.WaitForClosure(), c.error) << c.user << " " << c.domain;
        EXPECT_EQ(harness.Count(XmppEngineState::Closed), 1);
        EXPECT_EQ(harness.Count(XmppEngineState::Open), 0);
    }
}

TEST_F(XmppClientTest, ServerSideClosuresMapToTheirErrorsOnce)
{
    const std::string user = "alice@im.korvex.test";
    struct Case
    {
        std::string name;
        std::function<void()> close;
        int error;
    };
    // How the stream ends decides the error. A bare drop gives no error, a closing stream tag
    // gives XmppErrorDocumentClosed, and a mismatched tag gives XmppErrorXml. A conflict is told
    // apart from other stream errors, which share XmppErrorStream.
    const Case cases[] = {
        {"conflict", [&] { server.SendConflict(user); }, XmppErrorConflict},
        {"drop", [&] { server.Drop(user); }, XmppErrorNone},
        {"malformed", [&] { server.PushRaw(user, "<message><body>x</message>"); }, XmppErrorXml},
        {"end of stream", [&] { server.PushRaw(user, "</stream:stream>"); }, XmppErrorDocumentClosed},
        {"other stream error",
         [&] {
             server.PushRaw(user, "<stream:error><policy-violation xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
                                  "</stream:error></stream:stream>");
         },
         XmppErrorStream},
    };
    for (const Case& c : cases)
    {
        XmppClientHarness harness;
        ASSERT_TRUE(LogIn(harness)) << c.name;
        c.close();
        EXPECT_EQ(harness.WaitForClosure(), c.error) << c.name;
        // The socket closing after the stream ended must not bring a second report.
        EXPECT_TRUE(WaitUntil([&] { return !server.IsOnline(user); }));
        // The empty call does no work of its own; it is one more round trip through the harness
        // before the closures are counted.
        harness.Run([] {});
        EXPECT_EQ(harness.Count(XmppEngineState::Closed), 1) << c.name;
    }
}

TEST_F(XmppClientTest, LogoutClosesWithNoErrorAndOnlyWhenASessionBegan)
{
    // This client never connected, so disconnecting it has no session to end and must report
    // nothing.
    XmppClientHarness idle;
    idle.Run([&] { idle.Client().Disconnect(); });
    EXPECT_EQ(idle.Count(XmppEngineState::Closed), 0);

    XmppClientHarness harness;
    ASSERT_TRUE(LogIn(harness));
    harness.Run([&] { harness.Client().Disconnect(); });
    // A logout gives the same code as a dropped connection, so the code alone does not tell a
    // caller which of the two happened.
    EXPECT_EQ(harness.WaitForClosure(), XmppErrorNone);
    EXPECT_TRUE(WaitUntil([&] { return !server.IsOnline("alice@im.korvex.test"); }));
    EXPECT_EQ(harness.Count(XmppEngineState::Closed), 1);
    // Nothing is written or held after the closure.
    harness.Run([&] { harness.Client().SendStanza(XmlElement("presence")); });
    EXPECT_FALSE(harness.Run([&] { return harness.Client().SendRaw(" "); }));
}

TEST_F(XmppClientTest, UnreachableServerAndMuteServerAreReported)
{
    unsigned short closedPort;
    {
        // Built and destroyed just to learn a port number on which nothing listens any more, so
        // that the connection below is refused.
        CannedPeer peer("");
        closedPort = peer.Port();
    }
    XmppClientHarness refused;
    refused.Connect("alice", "secret", XmppClientDomain, "r", closedPort);
    EXPECT_EQ(refused.WaitForClosure(), XmppErrorNone);

    // The connection succeeds here but no stream header ever comes back, so only the client's time
    // limit can end the wait.
    CannedPeer mute("");
    XmppClientHarness timedOut(50ms);
    timedOut.Connect("alice", "secret", XmppClientDomain, "r", mute.Port());
    EXPECT_EQ(timedOut.WaitForClosure(), XmppErrorNetworkTimeout);
    EXPECT_EQ(timedOut.Count(XmppEngineState::Closed), 1);
}

TEST(XmppClientNegotiationTest, FeaturesTheClientCannotUseEndTheLogin)
{
    // The features element is left open, so that a case can add starttls before closing it.
    const std::string mechanisms = "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                   "<mechanism>SCRAM-SHA-1</mechanism></mechanisms>";
    struct Case
    {
        std::string reply;
        int error;
    };
    // The second case offers no usable mechanism either, yet expects XmppErrorTls: a required TLS
    // outranks the missing mechanism. The third omits the version from the header.
    const Case cases[] = {
        {ServerHeader + mechanisms + "</stream:features>", XmppErrorAuth},
        {ServerHeader + mechanisms + "<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
                                     "</stream:features>",
         XmppErrorTls},
        {XmlWriter::StreamHeader(XmppNamespaces::Client, {{"id", "x"}}) + "<stream:features/>", XmppErrorVersion},
    };
    for (const Case& c : cases)
    {
        CannedPeer peer(c.reply);
        XmppClientHarness harness;
        harness.Connect("alice", "secret", XmppClientDomain, "r", peer.Port());
        EXPECT_EQ(harness.WaitForClosure(), c.error) << c.reply;
        // The login must end before any credentials are sent.
        EXPECT_EQ(peer.Received().find("<auth"), std::string::npos);
    }
}

TEST(XmppClientNegotiationTest, BindingOrSessionRefusedEndsTheLoginWithABindError)
{
    // The whole server side in one reply: the client reads it through, restarting the stream
    // after the SASL success, and answers each step as it comes.
    const std::string plain = ServerHeader + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                             "<mechanism>PLAIN</mechanism></mechanisms></stream:features>"
                                             "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>" +
                              ServerHeader;
    const std::string bindAndSession = "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                                       "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></stream:features>";
    // A prepared answer cannot copy the id of a request, so these texts rely on the client naming
    // its requests bind_1 and session_1.
    const std::string bound = "<iq type='result' id='bind_1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                              "<jid>alice@im.korvex.test/r</jid></bind></iq>";
    struct Case
    {
        std::string name;
        std::string afterAuth;
    };
    // Each case gets one step further than the one before: no bind offered, bind refused, bind
    // answered without a JID, and a good bind followed by a refused session. All must end in one
    // closure, without Open being reported.
    const Case cases[] = {
        {"no bind offered", "<stream:features/>"},
        {"bind refused", bindAndSession + "<iq type='error' id='bind_1'/>"},
        {"bind result without a jid", bindAndSession + "<iq type='result' id='bind_1'/>"},
        {"session refused", bindAndSession + bound + "<iq type='error' id='session_1'/>"},
    };
    for (const Case& c : cases)
    {
        CannedPeer peer(plain + c.afterAuth);
        XmppClientHarness harness;
        harness.Connect("alice", "secret", XmppClientDomain, "r", peer.Port());
        EXPECT_EQ(harness.WaitForClosure(), XmppErrorBind) << c.name;
        EXPECT_EQ(harness.Count(XmppEngineState::Open), 0) << c.name;
        EXPECT_EQ(harness.Count(XmppEngineState::Closed), 1) << c.name;
    }
}

TEST(XmppClientNegotiationTest, PlainIsChosenEvenWhenStrongerMechanismsAreOffered)
{
    // PLAIN comes last in the list, so a client that simply took the first mechanism would fail.
    CannedPeer peer(ServerHeader + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                   "<mechanism>SCRAM-SHA-1-PLUS</mechanism><mechanism>SCRAM-SHA-1</mechanism>"
                                   "<mechanism>PLAIN</mechanism></mechanisms></stream:features>");
    XmppClientHarness harness;
    harness.Connect("alice", "secret", XmppClientDomain, "r", peer.Port());
    // base64("\0alice\0secret")
    EXPECT_TRUE(WaitUntil([&] {
        // The 13 bytes, two zero bytes with alice and secret, encode to 20 characters, the last
        // two of them padding.
        return peer.Received().find("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\">"
                                    "AGFsaWNlAHNlY3JldA==</auth>") != std::string::npos;
    }));
    EXPECT_NE(peer.Received().find("<stream:stream xmlns=\"jabber:client\" xmlns:stream=\"http://etherx.jabber.org/"
                                   "streams\" to=\"im.korvex.test\" version=\"1.0\">"),
              std::string::npos);
}

TEST_F(XmppClientTest, TrafficLogShowsTheStreamButNeverTheCredentials)
{
    XmppClientHarness harness;
    ASSERT_TRUE(LogIn(harness));
    const std::string output = harness.Output();
    EXPECT_NE(output.find("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\">(hidden)</auth>"),
              std::string::npos);
    // The password could leak in two forms, encoded as sent or in clear, so both are searched for.
    // The checks for the resource and the success element show that the rest of the traffic is
    // still logged.
    EXPECT_EQ(output.find("AGFsaWNlAHNlY3JldA=="), std::string::npos);
    EXPECT_EQ(output.find("secret"), std::string::npos);
    EXPECT_NE(output.find("<resource>r1</resource>"), std::string::npos);
    EXPECT_NE(harness.Input().find("<success xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\"/>"), std::string::npos);
}

TEST_F(XmppClientTest, PushedStanzasReachTheHandlersWholeAndUnhandledGetAndSetAreRefused)
{
    XmppClientHarness harness;
    ASSERT_TRUE(LogIn(harness));
    const std::string user = "alice@im.korvex.test";

    XmlElement message("message");
    message.SetAttr("id", "m1");
    message.SetAttr("seq", "7");
    // Text outside ASCII and characters that need escaping must survive the trip, as the whole
    // stanza is compared below.
    message.AddChild("body").SetText("你好 <&>");
    message.AddChild("extension", XmppClientExt).AddChild("time", XmppClientExt).SetText("1451703845000");
    ASSERT_TRUE(server.Push(user, message));
    XmlElement ack("ack");
    ack.SetAttr("id", "1abc");
    ASSERT_TRUE(server.Push(user, ack));
    EXPECT_TRUE(harness.WaitForStanza(message.Str()));
    EXPECT_TRUE(harness.WaitForStanza("<ack id=\"1abc\"/>"));

    // XMPP requires an answer to a get or a set and forbids one to a result or an error, so only
    // the first two may be refused.
    for (const char* type : {"get", "set", "result", "error"})
    {
        XmlElement iq("iq");
        iq.SetAttr("type", type);
        iq.SetAttr("id", std::string("q-") + type);
        iq.SetAttr("from", XmppClientDomain);
        iq.AddChild("query", "jabber:iq:version");
        ASSERT_TRUE(server.Push(user, iq));
    }
    EXPECT_FALSE(server.WaitForStanza(user,
                                      "<iq type=\"error\" id=\"q-get\" to=\"im.korvex.test\"><error type=\"cancel\">"
                                      "<feature-not-implemented xmlns=\"urn:ietf:params:xml:ns:xmpp-stanzas\"/>"
                                      "</error></iq>",
                                      5s)
                     .empty());
    EXPECT_FALSE(server.WaitForStanza(user, "<iq type=\"error\" id=\"q-set\"*", 5s).empty());
    // Stanzas are answered in order: once a later one has arrived, no answer to the result or
    // the error is still on its way.
    harness.Run([&] { harness.Client().SendRaw("<presence id=\"after\"/>"); });
    EXPECT_FALSE(server.WaitForStanza(user, "<presence id=\"after\"/>", 5s).empty());
    // A millisecond is enough, because the marker sent last has already arrived. The asterisks
    // match any text around the id.
    EXPECT_EQ(server.WaitForStanza(user, "*id=\"q-result\"*", 1ms), "");
    EXPECT_EQ(server.WaitForStanza(user, "*id=\"q-error\"*", 1ms), "");

    // A get that a handler takes is not refused.
    harness.TakeAllStanzas(true);
    XmlElement taken("iq");
    taken.SetAttr("type", "get");
    taken.SetAttr("id", "q-taken");
    ASSERT_TRUE(server.Push(user, taken));
    EXPECT_TRUE(harness.WaitForStanza(taken.Str()));
    harness.Run([&] { harness.Client().SendRaw("<presence id=\"after-taken\"/>"); });
    EXPECT_FALSE(server.WaitForStanza(user, "<presence id=\"after-taken\"/>", 5s).empty());
    EXPECT_EQ(server.WaitForStanza(user, "*q-taken*", 1ms), "");
}

TEST_F(XmppClientTest, APeerThatStopsReadingDoesNotStopTheThread)
{
    XmppClientHarness harness;
    ASSERT_TRUE(LogIn(harness));
    ASSERT_TRUE(server.StopReading("alice@im.korvex.test"));
    XmlElement message("message");
    message.AddChild("body").SetText(std::string(64 * 1024, 'x'));
    // Writes queue without blocking: a blocking writer would never return from this call.
    const std::size_t queued = harness.Run([&] {
        for (int i = 0; i < 200; ++i)
            harness.Client().SendStanza(message);
        return std::size_t(1);
    });
    EXPECT_EQ(queued, 1u);
    // The thread still runs: a closure from the server's side is still seen and reported.
    ASSERT_TRUE(server.Drop("alice@im.korvex.test"));
    EXPECT_EQ(harness.WaitForClosure(), XmppErrorNone);
}

TEST_F(XmppClientTest, HandlersAddedOrRemovedByAHandlerTakeEffectFromTheNextStanza)
{
    XmppClientHarness harness;
    ASSERT_TRUE(LogIn(harness));
    std::mutex seenLock;
    std::vector<std::string> seen;
    // Returning false leaves the stanza untaken, so the handlers after this one see it too.
    auto record = [&](const std::string& who, const XmlElement& stanza) {
        std::lock_guard<std::mutex> lock(seenLock);
        seen.push_back(who + ":" + stanza.GetAttr("id"));
        return false;
    };
    harness.Run([&] {
        // The handler needs its own id, which is known only once AddStanzaHandler has returned.
        // The shared pointer is filled in then, and the handler's copy keeps it alive after this
        // block ends.
        auto ownId = std::make_shared<int>(0);
        *ownId = harness.Client().AddStanzaHandler([&, ownId](const XmlElement& stanza) {
            // The handler goes on using its captures after removing itself, so the client has to
            // keep a running handler alive until it returns.
            harness.Client().RemoveStanzaHandler(*ownId);
            harness.Client().AddStanzaHandler([&](const XmlElement& later) { return record("added", later); });
            return record("once", stanza);
        });
        harness.Client().AddStanzaHandler([&](const XmlElement& stanza) { return record("last", stanza); });
    });
    for (const char* id : {"m1", "m2"})
    {
        XmlElement message("message");
        message.SetAttr("id", id);
        ASSERT_TRUE(server.Push("alice@im.korvex.test", message));
    }
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(seenLock);
        return seen.size() >= 4;
    }));
    std::lock_guard<std::mutex> lock(seenLock);
    // On m1 the first handler removes itself and adds another, which does not see m1. On m2 the
    // removed one is silent, and the added one runs after last because it was added later.
    EXPECT_EQ(seen, (std::vector<std::string>{"once:m1", "last:m1", "last:m2", "added:m2"}));
}
