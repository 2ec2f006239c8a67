/*
 * Drives the connection manager through first login, loss, reconnect, conflict and stop without a
 * network. SetConnConfigs hands over the entries, the manager asks the fixture to start each
 * attempt, and the test answers through Open, Close or silence until the timeout. Attempts and
 * reports are collected in lists under one mutex. Tests wait for an attempt before answering it,
 * since attempts are started in the background, and then compare back-offs and reports.
 */
#include <functional>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "ConnManager.h"
#include "HttpClientFactory.h"
#include "IMClient.h"
#include "WaitUntil.h"

namespace
{
using namespace std::chrono_literals;

// Holds login and error reports alike, so the status is a plain int. The payload's type depends on
// the status: text for a failed login, a number for a connected one, a bool for a reconnect.
struct ConnManagerReport
{
    int status;
    wxAny payload;
};

// The connection manager over a scripted bridge: the test plays the session and reports
// each attempt's outcome itself, as the XMPP thread would.
class ConnManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.SetLoginCallback([this](LoginStatus status, wxAny payload) { Record(logins, status, payload); });
        manager.SetErrorCallback([this](ErrorStatus status, wxAny payload) { Record(errors, status, payload); });
        ConnThread::Waits waits;
        waits.loginTimeout = 10s;
        // Back-offs are counted in these units, so a back-off of 30 takes 30 milliseconds.
        waits.backOffSecond = 1ms;
        manager.SetWaits(waits);
        manager.StartThread();
    }

    void TearDown() override { manager.StopThread(); }

    static ConnConfig Entry(const wxString& host)
    {
        ConnConfig entry;
        entry.jid = "shop1@im.korvex.test/t_WindowsDesktop";
        entry.password = "encrypted";
        entry.host = host;
        entry.port = 5222;
        return entry;
    }

    void Record(std::vector<ConnManagerReport>& reports, int status, const wxAny& payload)
    {
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back({status, payload});
    }

    size_t Count(const std::vector<ConnConfig>& list)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return list.size();
    }
    size_t Count(const std::vector<ConnManagerReport>& list)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return list.size();
    }

    // Waits for the n-th attempt (1-based) and answers its back-off.
    int WaitForAttempt(size_t n)
    {
        EXPECT_TRUE(WaitUntil([&] { return Count(attempts) >= n; })) << "attempt " << n;
        std::lock_guard<std::mutex> lock(mutex);
        // The -1 matches no real back-off, so the caller's comparison fails too instead of reading
        // past the end of the list.
        return attempts.size() >= n ? attempts[n - 1].wait : -1;
    }

    void Open() { manager.OnConnStatus(CoreXmpp::XmppStatusOpen, CoreXmpp::XmppErrorNone); }
    void Close(CoreXmpp::XmppError error = CoreXmpp::XmppErrorNone)
    {
        manager.OnConnStatus(CoreXmpp::XmppStatusClosed, error);
    }

    // Logs in through one entry and loses the connection again.
    void ConnectThenLose(int retryLimit)
    {
        manager.SetConnConfigs({Entry("10.0.0.1")}, retryLimit);
        WaitForAttempt(1);
        Open();
        Close();
    }

    std::mutex mutex;
    std::vector<ConnConfig> attempts;
    std::vector<ConnManagerReport> logins;
    std::vector<ConnManagerReport> errors;
    // What the start callback returns; false means that the attempt could not even begin.
    bool attemptsStart = true;
    int refreshes = 0;
    // Runs inside the start callback with the attempt's 1-based number, which lets a test answer
    // before the manager begins to wait.
    std::function<void(size_t)> onAttempt;
    // Declared last, so the lists, the mutex and the hooks its callbacks use are built before it
    // and destroyed after it.
    ConnManager manager{[this](const ConnConfig& entry) {
                            size_t n;
                            {
                                std::lock_guard<std::mutex> lock(mutex);
                                attempts.push_back(entry);
                                n = attempts.size();
                            }
                            // Called after the lock is released: a hook that calls Open triggers a
                            // report, and Record takes the same mutex, which would deadlock.
                            if (onAttempt)
                                onAttempt(n);
                            return attemptsStart;
                        },
                        [this] { ++refreshes; }};
};
}

TEST_F(ConnManagerTest, FirstLoginReportsFailureOnlyAfterTheLastEntry)
{
    manager.SetConnConfigs({Entry("10.0.0.1"), Entry("10.0.0.2")}, 3);
    EXPECT_EQ(WaitForAttempt(1), 0);
    Close(CoreXmpp::XmppErrorUnauthorized);
    EXPECT_EQ(WaitForAttempt(2), 0);
    EXPECT_EQ(Count(logins), 0u);
    // The report is made within this call, on the test's own thread, so it can be checked right
    // away. The retry limit of 3 plays no part in a first login: two entries give two attempts.
    Close();

    ASSERT_EQ(Count(logins), 1u);
    EXPECT_EQ(logins[0].status, LOGIN_FAILED);
    EXPECT_EQ(logins[0].payload.As<wxString>(), wxString::FromUTF8("网络环境导致无法登录，请稍后尝试"));
    EXPECT_EQ(attempts[1].host, "10.0.0.2");
    EXPECT_EQ(manager.GetState(), ConnManager::FirstLogin);
}

TEST_F(ConnManagerTest, LoginWithoutAddressesFailsAtOnce)
{
    manager.SetConnConfigs({}, 3);

    ASSERT_EQ(Count(logins), 1u);
    EXPECT_EQ(logins[0].status, LOGIN_FAILED);
    EXPECT_EQ(logins[0].payload.As<wxString>(), wxString::FromUTF8("网络环境导致无法登录，请稍后尝试"));
}

TEST_F(ConnManagerTest, FirstAttemptTimingOutMovesOnAndTheSecondLogsIn)
{
    // The waits are changed only while the thread is stopped, as in SetUp.
    manager.StopThread();
    ConnThread::Waits waits;
    // Attempt 1 gets no answer and is given up after 20 ms. Both attempts of a first login have a
    // back-off of 0, so the longer default back-off unit does not matter.
    waits.loginTimeout = 20ms;
    manager.SetWaits(waits);
    manager.StartThread();
    // The second attempt opens before its outcome is awaited, as a fast server would.
    onAttempt = [this](size_t n) {
        if (n == 2)
            Open();
    };
    manager.SetConnConfigs({Entry("10.0.0.1"), Entry("10.0.0.2")}, 3);

    WaitForAttempt(2);
    ASSERT_TRUE(WaitUntil([&] { return Count(logins) == 1; }));

    ASSERT_EQ(Count(logins), 1u);
    EXPECT_EQ(logins[0].status, LOGIN_CONNECTED);
    EXPECT_EQ(logins[0].payload.As<int>(), 100);
    EXPECT_TRUE(manager.IsConnected());
}

TEST_F(ConnManagerTest, AttemptThatCannotStartFailsTheLoginAtOnce)
{
    attemptsStart = false;
    manager.SetConnConfigs({Entry("no-ipv4.example")}, 3);

    // The report must come without an Open or Close from the test, as no session exists that could
    // send one.
    ASSERT_TRUE(WaitUntil([&] { return Count(logins) == 1; }));
    EXPECT_EQ(logins[0].status, LOGIN_FAILED);
}

TEST_F(ConnManagerTest, BackOffGrowsAcrossPassesAndTheRetryLimitAsksForFreshAddresses)
{
    // The back-off doubles from 2. With a limit of 2, the failures of attempts 2 and 3 use up the
    // retries, and only then is the loss reported and a refresh asked for.
    ConnectThenLose(2);
    EXPECT_EQ(WaitForAttempt(2), 2);
    Close();
    EXPECT_EQ(WaitForAttempt(3), 4);
    EXPECT_EQ(refreshes, 0);
    Close();

    ASSERT_EQ(Count(errors), 1u);
    EXPECT_EQ(errors[0].status, ERROR_DISCONNECTED);
    EXPECT_EQ(errors[0].payload.As<int>(), 0);
    EXPECT_EQ(refreshes, 1);

    // A failed refresh keeps the known address; the series goes on, capped at 30.
    manager.ReplaceConnConfigs({}, 0);
    EXPECT_EQ(WaitForAttempt(4), 8);
    Close();
    EXPECT_EQ(WaitForAttempt(5), 16);
    Close();
    // Doubling 16 would give 32, so the cap applies from here on.
    EXPECT_EQ(WaitForAttempt(6), 30);
    Close();
    EXPECT_EQ(WaitForAttempt(7), 30);
    Open();

    ASSERT_EQ(Count(errors), 2u);
    EXPECT_EQ(errors[1].status, ERROR_RECONNECTED);
    // True because the loss had been reported before; the next test gets false, as it reconnects
    // before the limit is reached.
    EXPECT_TRUE(errors[1].payload.As<bool>());
    // The later failures did not ask for addresses again: one refresh per loss.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(manager.GetState(), ConnManager::Connected);
}

TEST_F(ConnManagerTest, ReconnectingAtOnceReportsWithoutTheLossAndResetsTheBackOff)
{
    ConnectThenLose(2);
    EXPECT_EQ(WaitForAttempt(2), 2);
    EXPECT_EQ(manager.GetState(), ConnManager::Reconnecting);
    Open();
    ASSERT_EQ(Count(errors), 1u);
    EXPECT_EQ(errors[0].status, ERROR_RECONNECTED);
    EXPECT_FALSE(errors[0].payload.As<bool>());

    Close();
    // Without the reset by the successful reconnect, this would be 4.
    EXPECT_EQ(WaitForAttempt(3), 2);
}

TEST_F(ConnManagerTest, ConflictIsReportedOnceAndNothingIsRetried)
{
    manager.SetConnConfigs({Entry("10.0.0.1")}, 2);
    WaitForAttempt(1);
    Open();

    Close(CoreXmpp::XmppErrorConflict);
    // Further closes after a conflict must neither repeat the report nor start a reconnect.
    Close(CoreXmpp::XmppErrorConflict);
    Close();

    ASSERT_EQ(Count(errors), 1u);
    EXPECT_EQ(errors[0].status, ERROR_LOGGED_IN_ELSEWHERE);
    EXPECT_EQ(errors[0].payload.As<int>(), 0);
    EXPECT_FALSE(manager.IsConnected());
    // Had a retry been queued, it would come before this new login's entry.
    manager.SetConnConfigs({Entry("10.0.0.9")}, 2);
    WaitForAttempt(2);
    EXPECT_EQ(attempts[1].host, "10.0.0.9");
}

TEST_F(ConnManagerTest, StopWakesTheThreadWaitingForAnOutcome)
{
    manager.StopThread();
    // The default login timeout is a minute, so a stop that did not wake the thread would hang
    // here noticeably.
    manager.SetWaits(ConnThread::Waits());
    manager.StartThread();
    manager.SetConnConfigs({Entry("10.0.0.1")}, 2);
    WaitForAttempt(1);

    manager.StopThread();

    EXPECT_EQ(manager.GetState(), ConnManager::Idle);
    // Entries given to a stopped manager start no attempt; the count stays at the one made before
    // the stop.
    manager.SetConnConfigs({Entry("10.0.0.2")}, 2);
    EXPECT_EQ(Count(attempts), 1u);
}

// Pins the default values that the other tests replace with short ones, so a change to them does
// not go unnoticed. At 1000 ms a unit, the largest back-off lasts 30 seconds.
TEST(ConnDefaultsTest, RealWaitsAndLimits)
{
    const ConnThread::Waits waits;
    EXPECT_EQ(waits.loginTimeout, std::chrono::milliseconds(60000));
    EXPECT_EQ(waits.backOffSecond, std::chrono::milliseconds(1000));
    EXPECT_EQ(ConnManager::MaxBackOff, 30);
    EXPECT_EQ(SenderQueue<ConnConfig>::DefaultPopWait, std::chrono::milliseconds(1000));
    EXPECT_EQ(IMClient::DefaultStopPause, std::chrono::milliseconds(1000));
    EXPECT_EQ(HttpClientFactory::DefaultTimeout, std::chrono::seconds(30));
}
