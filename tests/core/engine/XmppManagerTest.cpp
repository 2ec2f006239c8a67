#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "IXmppLogStream.h"
#include "IXmppNotice.h"
#include "IXmppPresenceStatus.h"
#include "ParseStanza.h"
#include "WaitUntil.h"
#include "XmppLogRegistry.h"
#include "XmppManager.h"
#include "XmppMessageChat.h"
#include "XmppPlatformNamespaces.h"
#include "XmppTestServer.h"

using namespace CoreXmpp;
using namespace std::chrono_literals;

namespace
{
const char* const XmppManagerDomain = "im.korvex.test";
// A full JID. The tests expect the server to see seller as the node and t1_WindowsDesktop as the
// resource.
const char* const XmppManagerJid = "seller@im.korvex.test/t1_WindowsDesktop";
// The server's received stanzas are looked up by this bare form, while pushes, drops and conflicts
// address the full JID.
const char* const XmppManagerBareJid = "seller@im.korvex.test";
using Status = std::pair<int, int>;

// Everything the session reports, in order, with the threads it arrived on.
class Reports
{
public:
    // The callbacks capture this, so the recorder has to outlive every call the manager can still
    // make.
    void Attach(XmppManager& manager)
    {
        manager.SetStatusCallback([this](XmppStatus status, XmppError error) {
            // The enums are kept as plain ints, so a test can compare a report with a literal such
            // as {1, 0}, closed without an error.
            Add(statuses_, Status(status, error));
        });
        manager.SetMessageCallback([this](const IXmppMessageChat& chat) { Add(messages_, chat.GetId() + ":" + chat.GetBody()); });
        manager.SetAckCallback([this](std::string ackId) { Add(acks_, ackId); });
        manager.SetIqNoticeCallback([this](const IXmppNotice& notice) {
            Add(notices_, notice.GetFrom() + "|" + notice.GetType() + "|" + notice.GetData());
        });
        manager.SetPresenceCallback([this](const IXmppPresenceStatus& presence) {
            Add(presences_, presence.GetJid() + "=" + std::to_string(presence.GetShow()));
        });
        manager.SetLogCallbacks([this](const std::wstring& text) { Add(inLog_, text); },
                                [this](const std::wstring& text) { Add(outLog_, text); });
    }

    std::vector<Status> Statuses() const { return Get(statuses_); }
    std::vector<std::string> Messages() const { return Get(messages_); }
    std::vector<std::string> Acks() const { return Get(acks_); }
    std::vector<std::string> Notices() const { return Get(notices_); }
    std::vector<std::string> Presences() const { return Get(presences_); }
    std::vector<std::wstring> InLog() const { return Get(inLog_); }
    std::vector<std::wstring> OutLog() const { return Get(outLog_); }
    std::vector<std::thread::id> Threads() const { return Get(threads_); }

    // Waits for at least count reports, not exactly count. A test that must rule out extra reports
    // compares the size or the whole list afterwards.
    bool WaitForStatuses(std::size_t count) const
    {
        return WaitUntil([&] { return Statuses().size() >= count; });
    }

private:
    // T is deduced from both arguments, so the value must have exactly the list's element type.
    // That is why the status callback builds a Status first.
    template <typename T>
    void Add(std::vector<T>& list, T value)
    {
        // The value and its thread id are stored under one lock, so threads_ gains one entry for
        // each recorded item, whichever list the item goes to.
        std::lock_guard<std::mutex> lock(mutex_);
        list.push_back(std::move(value));
        threads_.push_back(std::this_thread::get_id());
    }

    template <typename T>
    std::vector<T> Get(const std::vector<T>& list) const
    {
        // The copy is made under the lock, so a caller can iterate over it while the session's
        // thread goes on adding. Two calls give two snapshots, which may differ.
        std::lock_guard<std::mutex> lock(mutex_);
        return list;
    }

    // Guards all the lists below; mutable because the const getters lock it too.
    mutable std::mutex mutex_;
    std::vector<Status> statuses_;
    std::vector<std::string> messages_;
    std::vector<std::string> acks_;
    std::vector<std::string> notices_;
    std::vector<std::string> presences_;
    std::vector<std::wstring> inLog_;
    std::vector<std::wstring> outLog_;
    std::vector<std::thread::id> threads_;
};

// Gives each test its own server with one account, and a manager that is wired to the recorder but
// not yet logged in.
class XmppManagerTest : public ::testing::Test
{
public:
    XmppManagerTest()
        : server(XmppManagerDomain, XmppPlatformNamespaces::Extension())
    {
        server.AddAccount("seller", "pw");
        // Attached before any login, so that the first report cannot be missed.
        reports.Attach(manager);
    }

    bool Login() { return manager.Login(XmppManagerJid, "pw", "127.0.0.1", server.GetPort()); }

    // Logs in and waits for the stream to open, as the nth report.
    void LoginAndWaitOpen(std::size_t reportNumber)
    {
        // A failing ASSERT returns from this helper only; the body of the calling test continues
        // after it.
        ASSERT_TRUE(Login());
        // The number counts every status so far, closures included: after one open and one close,
        // the next login is report 3. With a number that is too low, the wait would end on an
        // older report.
        ASSERT_TRUE(reports.WaitForStatuses(reportNumber));
        ASSERT_EQ(reports.Statuses().back(), Status(XmppStatusOpen, XmppErrorNone));
    }

    // The members are public because the closure lambdas reach them through an XmppManagerTest
    // reference, which C++ does not allow for protected members from a derived test class.
    XmppTestServer server;
    Reports reports;
    // Last, so that its thread, which calls the reports, stops first.
    XmppManager manager;
};
}

TEST_F(XmppManagerTest, LoginOpensTheStreamToTheJidsDomainWithItsResource)
{
    LoginAndWaitOpen(1);
    // The server's record shows how the JID was split and that the password went out with the
    // PLAIN mechanism.
    const std::vector<XmppLoginRecord> logins = server.GetLogins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].mechanism, "PLAIN");
    EXPECT_EQ(logins[0].node, "seller");
    EXPECT_EQ(logins[0].password, "pw");
    EXPECT_EQ(logins[0].resource, "t1_WindowsDesktop");
    EXPECT_TRUE(server.IsOnline(XmppManagerJid));
}

TEST_F(XmppManagerTest, RejectedCredentialsReportUnauthorized)
{
    // Login returns true even with a wrong password, since it only starts the attempt. The refusal
    // comes later as a status, and index 0 shows that no open report precedes it.
    ASSERT_TRUE(manager.Login(XmppManagerJid, "wrong", "127.0.0.1", server.GetPort()));
    ASSERT_TRUE(reports.WaitForStatuses(1));
    EXPECT_EQ(reports.Statuses()[0], Status(XmppStatusClosed, XmppErrorUnauthorized));
}

TEST_F(XmppManagerTest, HostWithoutIpv4AddressPostsNothing)
{
    // Both calls fail within Login itself: the first name cannot be resolved, and the second host
    // is an IPv6 literal.
    EXPECT_FALSE(manager.Login(XmppManagerJid, "pw", "no-such-host.invalid", server.GetPort()));
    EXPECT_FALSE(manager.Login(XmppManagerJid, "pw", "::1", server.GetPort()));
    // A later login is the first thing the session reports.
    LoginAndWaitOpen(1);
}

// Each closure is reported exactly once: a fresh login afterwards shows that nothing more
// came before it.
TEST_F(XmppManagerTest, EachClosureIsReportedOnceWithItsReason)
{
    struct Case
    {
        const char* name;
        std::function<void(XmppManagerTest&)> close;
        int error;
    };
    const Case cases[] = {
        {"conflict", [](XmppManagerTest& t) { EXPECT_TRUE(t.server.SendConflict(XmppManagerJid)); }, XmppErrorConflict},
        {"TCP drop", [](XmppManagerTest& t) { EXPECT_TRUE(t.server.Drop(XmppManagerJid)); }, XmppErrorNone},
        {"logout", [](XmppManagerTest& t) { t.manager.Logout(); }, XmppErrorNone},
    };
    // Each case adds two reports, an open and a closure, so this is 6 after the loop and the final
    // login is report 7.
    std::size_t reportsSoFar = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoginAndWaitOpen(++reportsSoFar);
        c.close(*this);
        ASSERT_TRUE(reports.WaitForStatuses(++reportsSoFar));
        EXPECT_EQ(reports.Statuses().back(), Status(XmppStatusClosed, c.error));
        // A logout after the closure finds no open session and reports nothing.
        manager.Logout();
    }
    LoginAndWaitOpen(++reportsSoFar);
    EXPECT_EQ(reports.Statuses().size(), reportsSoFar);
}

TEST_F(XmppManagerTest, LogoutReturnsOnceTheSessionHasEndedWithItsReportAndLogLines)
{
    LoginAndWaitOpen(1);

    manager.Logout();

    // Nothing is left for the XMPP thread to report or log: a process may end right now.
    EXPECT_EQ(reports.Statuses(), (std::vector<Status>{{XmppStatusOpen, XmppErrorNone}, {XmppStatusClosed, XmppErrorNone}}));
    ASSERT_FALSE(reports.OutLog().empty());
    EXPECT_EQ(reports.OutLog().back(), L"[OUT] </stream:stream>");
}

TEST_F(XmppManagerTest, LogoutWithoutASessionDoesNothing)
{
    manager.Logout();
    LoginAndWaitOpen(1);
    // A closure reported by the early Logout would come before the open report and make the size
    // 2.
    EXPECT_EQ(reports.Statuses().size(), 1u);
}

TEST_F(XmppManagerTest, StanzaSentDuringTheHandshakeIsWrittenAfterItRawTextIsDropped)
{
    // The open report is deliberately not awaited here, so that both sends below are made while
    // the handshake is still running.
    ASSERT_TRUE(Login());
    XmppMessageChat held;
    held.SetId("held");
    held.SetTo("buyer@im.korvex.test");
    held.SetBody("sent while logging in");
    EXPECT_TRUE(manager.SendMessage(held));
    // True does not mean that the text was written: this raw text is accepted and then dropped.
    EXPECT_TRUE(manager.SendRaw("<message id='raw'><body>raw while logging in</body></message>"));
    ASSERT_TRUE(reports.WaitForStatuses(1));

    // The gap before id is needed because a built message writes its to and type attributes first.
    // An empty result counts as no match within the five seconds.
    EXPECT_NE(server.WaitForStanza(XmppManagerBareJid, "<message*id=\"held\"*sent while logging in*", 5s), "");
    // The stream is open now: raw text goes out, in order after what was queued before it.
    EXPECT_TRUE(manager.SendRaw("<message id='raw-open'><body>x</body></message>"));
    EXPECT_NE(server.WaitForStanza(XmppManagerBareJid, "<message id=\"raw-open\"*", 5s), "");
    // The raw-open message was sent last and has arrived, so raw text held back from the handshake
    // would be in this list by now.
    for (const std::string& stanza : server.GetReceived(XmppManagerBareJid))
        EXPECT_EQ(stanza.find("raw while logging in"), std::string::npos) << stanza;
}

TEST_F(XmppManagerTest, SendsBeforeAnyLoginAreDropped)
{
    XmppMessageChat early;
    early.SetId("early");
    early.SetBody("before login");
    // Without a session both calls still return true, but nothing is kept for the next login.
    EXPECT_TRUE(manager.SendMessage(early));
    EXPECT_TRUE(manager.SendRaw("<message id='early-raw'/>"));
    LoginAndWaitOpen(1);
    // Sent after the login as a marker: once the server has it, an early stanza that had been
    // queued would have arrived before it.
    XmppMessageChat marker;
    marker.SetId("marker");
    EXPECT_TRUE(manager.SendMessage(marker));
    ASSERT_NE(server.WaitForStanza(XmppManagerBareJid, "<message*id=\"marker\"*", 5s), "");
    // The ids early and early-raw share the searched text, so one search covers the message and
    // the raw stanza.
    for (const std::string& stanza : server.GetReceived(XmppManagerBareJid))
        EXPECT_EQ(stanza.find("early"), std::string::npos) << stanza;
}

TEST_F(XmppManagerTest, ReceivedStanzasReachTheirCallbacksOnTheXmppThread)
{
    LoginAndWaitOpen(1);
    const std::string notice = XmppPlatformNamespaces::Notice();
    ASSERT_TRUE(server.Push(XmppManagerJid, ParseStanza("<message id='m1' type='chat' from='buyer@im.korvex.test/r'><body>hello</body></message>")));
    ASSERT_TRUE(server.Push(XmppManagerJid, ParseStanza("<ack id='1abc'/>")));
    ASSERT_TRUE(server.Push(XmppManagerJid, ParseStanza("<iq type='set' id='n1' from='im.korvex.test'><notice xmlns='" + notice +
                                             "'><type>push</type><data>{}</data></notice></iq>")));
    ASSERT_TRUE(server.Push(XmppManagerJid, ParseStanza("<presence from='buyer@im.korvex.test/r'><show>dnd</show></presence>")));
    // The presence is pushed last, so its arrival means that the three stanzas before it have been
    // delivered as well.
    ASSERT_TRUE(WaitUntil([&] { return !reports.Presences().empty(); }));

    EXPECT_EQ(reports.Messages(), std::vector<std::string>{"m1:hello"});
    EXPECT_EQ(reports.Acks(), std::vector<std::string>{"1abc"});
    EXPECT_EQ(reports.Notices(), std::vector<std::string>{"im.korvex.test|push|{}"});
    EXPECT_EQ(reports.Presences(), std::vector<std::string>{"buyer@im.korvex.test/r=4"});
    // These ids also cover the status and log callbacks, so the loop checks every callback made so
    // far and not only the four stanzas.
    const std::vector<std::thread::id> threads = reports.Threads();
    for (const std::thread::id& thread : threads)
    {
        EXPECT_EQ(thread, threads.front());
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(XmppManagerTest, TheServersAckEchoesTheReqIdOfASentMessage)
{
    LoginAndWaitOpen(1);
    XmppMessageChat chat;
    chat.SetId("u1");
    chat.SetTo("buyer@im.korvex.test");
    chat.SetBody("hi");
    // The ack id is written as a req child of the message; the server's ack echoes it, and it
    // comes back through the ack callback.
    chat.SetAckId("1u1");
    EXPECT_TRUE(manager.SendMessage(chat));
    EXPECT_TRUE(WaitUntil([&] { return reports.Acks() == std::vector<std::string>{"1u1"}; }));
}

TEST_F(XmppManagerTest, ASecondLoginReplacesTheFirstSession)
{
    LoginAndWaitOpen(1);
    LoginAndWaitOpen(2);
    EXPECT_EQ(server.GetLogins().size(), 2u);
    // The replaced session ends without a report, and only the new session receives: one
    // pushed message arrives once.
    ASSERT_TRUE(server.Push(XmppManagerJid, ParseStanza("<message id='m2' from='buyer@im.korvex.test/r'><body>once</body></message>")));
    XmppMessageChat marker;
    marker.SetId("after");
    EXPECT_TRUE(manager.SendMessage(marker));
    ASSERT_NE(server.WaitForStanza(XmppManagerBareJid, "<message*id=\"after\"*", 5s), "");
    ASSERT_TRUE(WaitUntil([&] { return !reports.Messages().empty(); }));
    // Ending the session before the final comparison means that no late second copy of the message
    // can slip in after it.
    manager.Logout();
    ASSERT_TRUE(reports.WaitForStatuses(3));
    EXPECT_EQ(reports.Messages(), std::vector<std::string>{"m2:once"});
    // In numbers, open is 0, closed is 1 and no error is 0. The two opens follow each other
    // directly, and the only closure comes from the Logout above.
    EXPECT_EQ(reports.Statuses(), (std::vector<Status>{{0, 0}, {0, 0}, {1, 0}}));
}

TEST_F(XmppManagerTest, TrafficReachesTheLogCallbacksWithItsDirection)
{
    LoginAndWaitOpen(1);
    const std::vector<std::wstring> in = reports.InLog();
    const std::vector<std::wstring> out = reports.OutLog();
    ASSERT_FALSE(in.empty());
    ASSERT_FALSE(out.empty());
    // Searching backwards from position 0 can only match at index 0, so this is a prefix test.
    for (const std::wstring& text : in)
        EXPECT_EQ(text.rfind(L"[IN ] ", 0), 0u);
    for (const std::wstring& text : out)
        EXPECT_EQ(text.rfind(L"[OUT] ", 0), 0u);
    EXPECT_NE(out.front().find(L"<stream:stream"), std::wstring::npos);
}

namespace
{
// Keeps the layer's diagnostic lines while registered.
class RecordingLogStream : public IXmppLogStream
{
public:
    // The registry is handed a pointer to this object, so the object must be taken out again
    // before it dies; the destructor does that while the mutex and the list still exist.
    RecordingLogStream() { XmppLogRegistry::AddLogToStream(this, XmppLogRegistry::Verbose); }
    ~RecordingLogStream() override { Close(); }

    StreamResult Write(const void* data, std::size_t length, std::size_t* written, int*) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Built from pointer and length, so the data needs no terminating null and each Write
        // becomes one entry.
        lines_.emplace_back(static_cast<const char*>(data), length);
        *written = length;
        return Success;
    }
    // The stream is a sink only: reads are refused, and it reports itself as open at all times.
    StreamResult Read(void*, std::size_t, std::size_t*, int*) override { return Error; }
    bool IsOpen() const override { return true; }
    void Close() override { XmppLogRegistry::RemoveLogToStream(this); }

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};
}

TEST_F(XmppManagerTest, SessionEventsGoToTheDiagnosticLog)
{
    // Created before the login so that it catches the login line. As a local it unregisters before
    // the fixture and its manager are torn down.
    RecordingLogStream log;
    LoginAndWaitOpen(1);
    manager.Logout();
    ASSERT_TRUE(reports.WaitForStatuses(2));
    // The comparison is exact: these three lines, in this order, and nothing else even at Verbose.
    // The t1 before the underscore in the resource is logged as asterisks.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "XMPP login to 127.0.0.1:" + std::to_string(server.GetPort()) + " for im.korvex.test",
                               "XMPP stream open as seller@im.korvex.test/******_WindowsDesktop",
                               "XMPP stream closed, error 0"}));
}
