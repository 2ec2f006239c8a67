/*
 * Takes the engine through login, connection loss, conflict and logout against a local XMPP
 * server, with a local HTTP server answering the address requests. A test logs in, makes the XMPP
 * server drop or refuse the client, and then polls for the reports that the state callback stores
 * under the mutex. Changing the account's password on the server is how reconnection is made to
 * fail, and restoring it lets the next attempt through. Back-off is scaled down to milliseconds,
 * so whole retry passes finish within a test.
 */
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "ParseStanza.h"
#include "UserManager.h"
#include "WaitUntil.h"
#include "XmppPlatformNamespaces.h"
#include "XmppTestServer.h"

namespace
{
using namespace std::chrono_literals;

const char* const IMClientConnectionDomain = "im.korvex.test";
const char* const IMClientConnectionBareJid = "shop1@im.korvex.test";
const char* const IMClientConnectionFullJid = "shop1@im.korvex.test/t1_WindowsDesktop";

struct StateReport
{
    ErrorStatus status;
    wxAny payload;
};

// The engine logging in to the test platform's XMPP server, with waits of milliseconds.
class IMClientConnectionTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        xmpp.AddAccount("shop1", "pw");
        ConnThread::Waits waits;
        waits.loginTimeout = 10s;
        // A back-off counted in seconds takes as many milliseconds here, while the login time-out
        // stays long enough for a slow machine.
        waits.backOffSecond = 1ms;
        client->SetConnectionWaits(waits);
        client->SetStateErrorCallback([this](ErrorStatus status, wxAny payload) {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back({status, payload});
        });
        // After Start: stopping the engine forgets the current user.
        ASSERT_TRUE(client->Start());
        auto user = std::make_shared<UserInfo>(IMClientConnectionBareJid);
        user->SetIdType(2);
        UserManager::Instance()->SetCurrentUser(user);
    }

    // The token "t1" comes back as the start of the resource in the full JID, "t1_WindowsDesktop",
    // by which the tests address the session on the server. The retry count sets how soon a lost
    // connection makes the engine ask for new addresses.
    HttpLoginUserInfo Reply(int retryTimes) const
    {
        HttpLoginUserInfo reply;
        reply.SetUserJid(IMClientConnectionBareJid);
        reply.SetToken("t1");
        reply.SetPassword("pw");
        reply.SetIps({"127.0.0.1"});
        reply.SetXmppPort(xmpp.GetPort());
        reply.SetRetryTimes(retryTimes);
        return reply;
    }

    // Waits for both sides: the client may count itself connected before the server lists the
    // session, and Drop or SendConflict needs the server to know the full JID.
    void LogIn(int retryTimes)
    {
        client->ConnectXmpp(Reply(retryTimes));
        ASSERT_TRUE(WaitUntil([this] { return client->IsConnected(); }));
        ASSERT_TRUE(xmpp.WaitForOnline(IMClientConnectionFullJid, 10s));
    }

    std::vector<StateReport> Reports()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }

    XmppTestServer xmpp{IMClientConnectionDomain, CoreXmpp::XmppPlatformNamespaces::Extension()};
    std::vector<StateReport> reports;
};
}

TEST_F(IMClientConnectionTest, LoginConnectsWithTheResourceOfTheReplyToken)
{
    LogIn(2);

    const auto logins = xmpp.GetLogins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(client->IsLoginSucceeded());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(IMClientConnectionTest, ExhaustedRetriesReportDisconnectAskForAddressesAndReconnect)
{
    LogIn(1);
    web::json::value ips = web::json::value::object();
    ips["ips"] = web::json::value::array({web::json::value::string("127.0.0.1")});
    // The refreshed reply carries its own retry count, so the passes after the refresh are as
    // short as the first.
    ips["retryTimes"] = web::json::value::number(1);
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200, ips));
    // The account's password changed: every reconnection attempt is refused.
    xmpp.AddAccount("shop1", "changed");
    ASSERT_TRUE(xmpp.Drop(IMClientConnectionFullJid));

    const auto request = platform.GetIMServer().WaitForRequest("im/getIps");
    ASSERT_TRUE(request);
    const auto form = RecordedRequest::DecodeForm(request->body);
    EXPECT_EQ(form.at("userJid"), IMClientConnectionBareJid);
    EXPECT_EQ(form.at("type"), "2");
    // The loss is reported before the addresses are asked for, so once the request has arrived the
    // report can be read without waiting.
    ASSERT_GE(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].status, ERROR_DISCONNECTED);
    EXPECT_FALSE(client->IsConnected());
    // Losing the connection does not undo the login; in these tests that takes a Stop.
    EXPECT_TRUE(client->IsLoginSucceeded());

    xmpp.AddAccount("shop1", "pw");
    ASSERT_TRUE(WaitUntil([this] { return client->IsConnected(); }));
    // Takes the last report, not the second, since further refused passes may have added reports
    // before the password was restored.
    const auto last = Reports().back();
    EXPECT_EQ(last.status, ERROR_RECONNECTED);
    // True says that the retry limit was reached before the connection came back; the short loss
    // below gives false.
    EXPECT_TRUE(last.payload.As<bool>());
}

TEST_F(IMClientConnectionTest, AnAddressRefreshEndingTheLoginIsReportedOnceAndConnectsNoMore)
{
    std::vector<ErrorStatus> expired;
    client->SetResponseCodeCallback([this, &expired](ErrorStatus status, wxAny) {
        std::lock_guard<std::mutex> lock(mutex);
        expired.push_back(status);
    });
    auto expiredCount = [this, &expired] {
        std::lock_guard<std::mutex> lock(mutex);
        return expired.size();
    };
    // Seven codes end a login, 505 to 511, and each round goes through a new login, a drop and a
    // refresh.
    for (int code = 505; code <= 511; ++code)
    {
        SCOPED_TRACE(code);
        xmpp.AddAccount("shop1", "pw");
        LogIn(1);
        platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(code, web::json::value::object(), "过期"));
        const size_t refreshesBefore = platform.GetIMServer().GetRequests().size();
        // Every reconnection attempt is refused, so the passes run out and the addresses are
        // asked for again.
        xmpp.AddAccount("shop1", "changed");
        ASSERT_TRUE(xmpp.Drop(IMClientConnectionFullJid));

        // The list grows by one per round: code 505 waits for 1 entry and code 511 for 7. A code
        // reported twice would break the count of a later round or the final comparison.
        ASSERT_TRUE(WaitUntil([&] { return expiredCount() == static_cast<size_t>(code - 504); }));
        xmpp.AddAccount("shop1", "pw");
        // A login that the refresh queued would connect within milliseconds now.
        EXPECT_FALSE(WaitUntil([this] { return client->IsConnected(); }, 300ms));
        EXPECT_EQ(platform.GetIMServer().GetRequests().size() - refreshesBefore, 1u);
    }
    // The callback refers to the local vector, so it is taken off before that vector goes out of
    // scope.
    client->SetResponseCodeCallback(nullptr);
    EXPECT_EQ(expired, std::vector<ErrorStatus>(7, ERROR_LOGIN_EXPIRED));
}

TEST_F(IMClientConnectionTest, ShortLossReconnectsAndSaysTheLimitWasNotReached)
{
    LogIn(2);
    ASSERT_TRUE(xmpp.Drop(IMClientConnectionFullJid));

    ASSERT_TRUE(WaitUntil([this] { return Reports().size() == 1; }));
    EXPECT_EQ(Reports()[0].status, ERROR_RECONNECTED);
    EXPECT_FALSE(Reports()[0].payload.As<bool>());
    // One login from the start and one from the reconnection; the limit of 2 was not used up, so
    // no addresses were asked for.
    EXPECT_EQ(xmpp.GetLogins().size(), 2u);
    EXPECT_TRUE(platform.GetIMServer().GetRequests().empty());
}

TEST_F(IMClientConnectionTest, ConflictIsReportedOnceAndStopsSending)
{
    LogIn(2);
    ASSERT_TRUE(xmpp.SendConflict(IMClientConnectionFullJid));

    ASSERT_TRUE(WaitUntil([this] { return !client->IsConnected(); }));
    // A new login after the kick-off is the next one the server sees: nothing retried before.
    client->ConnectXmpp(Reply(2));
    ASSERT_TRUE(WaitUntil([this] { return client->IsConnected(); }));
    EXPECT_EQ(xmpp.GetLogins().size(), 2u);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].status, ERROR_LOGGED_IN_ELSEWHERE);
    EXPECT_EQ(Reports()[0].payload.As<int>(), 0);
}

TEST_F(IMClientConnectionTest, StopLogsOutAndNoSessionOpensAfterwards)
{
    LogIn(2);

    client->Stop();

    EXPECT_TRUE(WaitUntil([this] { return !xmpp.IsOnline(IMClientConnectionFullJid); }));
    EXPECT_FALSE(client->IsLoginSucceeded());
    EXPECT_EQ(xmpp.GetLogins().size(), 1u);
    // A logout that the client asked for is not a loss, so nothing is reported.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(IMClientConnectionTest, HundredLoginsAndLogoutsWhileMessagesStreamIn)
{
    // Failed-delivery notices make the XMPP thread read the current user, which each logout
    // clears while they keep coming.
    std::atomic<bool> streaming{true};
    // Counts the stanzas that the server could hand to an online session. Between sessions Push
    // fails and the thread yields instead of counting.
    std::atomic<int> delivered{0};
    std::thread pusher([&] {
        for (int id = 0; streaming; ++id)
        {
            const std::string stanza = "<message type='cancel' id='e" + std::to_string(id) +
                                       "' from='buyer@im.korvex.test/r'><body>x</body><error type='error'/></message>";
            if (xmpp.Push(IMClientConnectionFullJid, ParseStanza(stanza)))
                ++delivered;
            else
                std::this_thread::yield();
        }
    });
    // Stop clears the current user, so the shared pointer is kept here and set again after each
    // later Start. The first cycle uses the engine and user from SetUp.
    auto user = UserManager::Instance()->GetCurrentUser();
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        SCOPED_TRACE(cycle);
        if (cycle > 0)
        {
            ASSERT_TRUE(client->Start());
            UserManager::Instance()->SetCurrentUser(user);
        }
        LogIn(2);
        const int before = delivered;
        // Three more stanzas after the login make sure that the stream is running in this session
        // when Stop comes. With 40 delivered before, the wait ends at 43.
        ASSERT_TRUE(WaitUntil([&] { return delivered >= before + 3; }));
        client->Stop();
        ASSERT_TRUE(WaitUntil([this] { return !xmpp.IsOnline(IMClientConnectionFullJid); }));
    }
    streaming = false;
    pusher.join();
    EXPECT_TRUE(Reports().empty());
}
