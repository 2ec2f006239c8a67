/*
 * Drives the application delegate through login, lost connections, forced logouts, idle time and
 * exit, against a test platform that records what it receives. Tests trigger an event, run the UI
 * loop with PumpUntil until its effect shows, and then compare the logged pairs of module and
 * command, the stanzas that reached the server and the delegate's own state. Where earlier traffic
 * would blur the result, the log is cleared just before the event. Dialogs need their answer
 * arranged before the event that opens them.
 */
#include "LoggedInDelegates.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "../../chat/gui/ModalScript.h"
#include "AppFolders.h"

#include "UserSettings.h"
#include "WaitUntil.h"
#include "bus/AppExitEvent.h"
#include "bus/UiModuleId.h"
#include "dialogs/UserTipTitleDialog.h"

using namespace std::chrono_literals;
using Dispatches = std::vector<std::pair<int, int>>;

// Other tests shorten these periods, so their default values are pinned here, where nothing has
// changed them. A presence resend of 300000 ms is five minutes.
TEST(AppDelegatePeriods, TheRealWaitsAreTheProgramsOwn)
{
    const AppDelegatePeriods periods;
    EXPECT_EQ(periods.awayCheck, 3000ms);
    EXPECT_EQ(periods.presenceResend, 300000ms);
    EXPECT_EQ(periods.reconnectTipHide, 3000ms);
    EXPECT_EQ(XmppUiDelegate::DefaultKeepAlivePeriod, 15000ms);
    EXPECT_EQ(HttpUiDelegate::DefaultKeepAlivePeriod, 50000ms);
}

TEST_F(LoggedInDelegates, LoginSuccessTellsTheModulesAndTheServerInOrder)
{
    LogIn(/*busy*/ 2);

    // The comparison includes the order. The main bar and the chat window get no create command
    // because they already exist in this fixture, while the other two hidden windows are created
    // first and told of the login right after.
    EXPECT_EQ(Only({UI_CMD_CLOSE, UI_CMD_LOGGED_IN, UI_CMD_CREATE}),
              (Dispatches{{UI_LOGIN, UI_CMD_CLOSE}, {UI_MAIN_BAR, UI_CMD_LOGGED_IN}, {UI_CHAT_WINDOW, UI_CMD_LOGGED_IN}, {UI_QUICK_START, UI_CMD_CREATE}, {UI_QUICK_START, UI_CMD_LOGGED_IN}, {UI_MISCELLANEOUS, UI_CMD_CREATE}, {UI_MISCELLANEOUS, UI_CMD_LOGGED_IN}}));
    XmppTestServer& xmpp = platform.GetXmppServer();
    // The two patterns allow the version and the system name in either order. The second is tried
    // only when the first found nothing, and briefly, since the long wait is already over.
    EXPECT_FALSE(xmpp.WaitForStanza(Seller, "*ackflag*2.2.0_20160630_rc*windows*", 20s).empty() &&
                 xmpp.WaitForStanza(Seller, "*windows*ackflag*2.2.0_20160630_rc*", 1s).empty());
    EXPECT_FALSE(xmpp.WaitForStanza(Seller, "*iq-notice-ackflag*2.2.0_20160630_rc*", 20s).empty());
    // The busy value 2 given to LogIn reaches the server as "dnd".
    EXPECT_FALSE(xmpp.WaitForStanza(Seller, "<presence*<show>dnd</show>*", 20s).empty());
    // The keep-alives run on the UI thread's timers.
    const auto keepAlives = [&] {
        int count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path == "check.json" ? 1 : 0;
        return count;
    };
    // One request could be a single send; the second shows that the timer repeats.
    EXPECT_TRUE(PumpUntil([&] { return keepAlives() >= 2; }, 20s));
    EXPECT_TRUE(ui->GetXmppDelegate().IsKeepAliveRunning());
    EXPECT_TRUE(App().IsAwayCheckRunning());
    EXPECT_TRUE(Message::bIMSeller);
}

TEST_F(LoggedInDelegates, TheStartBuildsTheTrayAndLoginWindowOnlyAndTheLoginBuildsTheHiddenWindowsInOrder)
{
    // Closes the modules already built, so that those found registered later come from Start and
    // LogIn.
    for (int id : {1, 2, 3, 4, 5, 8})
    {
        UiParam close({id, UI_CMD_CLOSE});
        ui->Dispatch(&close);
    }
    log.updates.clear();

    App().Start();
    EXPECT_EQ(Only({UI_CMD_CREATE}), (Dispatches{{UI_TRAY_ICON, UI_CMD_CREATE}, {UI_LOGIN, UI_CMD_CREATE}}));
    EXPECT_FALSE(ui->IsRegistered(UI_MAIN_BAR));
    EXPECT_FALSE(ui->IsRegistered(UI_CHAT_WINDOW));

    LogIn();
    // The chat window may be built after the login's message has gone, so the log is complete only
    // once it is registered.
    ASSERT_TRUE(PumpUntil([&] { return ui->IsRegistered(UI_CHAT_WINDOW); }));
    const Dispatches seen = Only({UI_CMD_CREATE, UI_CMD_LOGGED_IN});
    // Order is left open here, but the set is exact: a missing, extra or repeated dispatch fails.
    EXPECT_THAT(seen, ::testing::UnorderedElementsAreArray(Dispatches{
                          {UI_TRAY_ICON, UI_CMD_CREATE}, {UI_LOGIN, UI_CMD_CREATE},
                          {UI_MAIN_BAR, UI_CMD_CREATE}, {UI_MAIN_BAR, UI_CMD_LOGGED_IN},
                          {UI_QUICK_START, UI_CMD_CREATE}, {UI_QUICK_START, UI_CMD_LOGGED_IN},
                          {UI_MISCELLANEOUS, UI_CMD_CREATE}, {UI_MISCELLANEOUS, UI_CMD_LOGGED_IN},
                          {UI_CHAT_WINDOW, UI_CMD_CREATE}, {UI_CHAT_WINDOW, UI_CMD_LOGGED_IN}}));
    // The order the program relies on. The main bar comes first: it becomes the top window, the
    // chat window's parent. Where the chat window falls among the others is not fixed: it is
    // built when the login's message has gone, or sooner when a notice for it comes first.
    const auto at = [&](int module, int command) {
        // Gives the position in the log. An absent pair yields the log's size, which is past every
        // real position.
        return std::find(seen.begin(), seen.end(), std::make_pair(module, command)) - seen.begin();
    };
    EXPECT_LT(at(UI_MAIN_BAR, UI_CMD_CREATE), at(UI_CHAT_WINDOW, UI_CMD_CREATE));
    for (int module : {UI_MAIN_BAR, UI_QUICK_START, UI_MISCELLANEOUS, UI_CHAT_WINDOW})
        EXPECT_LT(at(module, UI_CMD_CREATE), at(module, UI_CMD_LOGGED_IN)) << module;
}

namespace
{
// How many stanzas the platform received from the merchant that contain `part`.
size_t ReceivedWith(TestPlatform& platform, const std::string& part)
{
    // A stanza counts once, however often the text occurs in it.
    size_t count = 0;
    for (const std::string& stanza : platform.GetXmppServer().GetReceived("demo@im.korvex.test"))
        count += stanza.find(part) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

TEST_F(LoggedInDelegates, ThePresenceIsSentOnceMoreAfterTheResendPeriod)
{
    // The changed period is set before LogIn, so that the resend belonging to this login uses it.
    AppDelegatePeriods periods = App().GetPeriods();
    periods.presenceResend = 1s;
    App().SetPeriods(periods);
    LogIn(/*busy*/ 2);
    // The timer is served only while the loop runs: waiting without it keeps the resend from
    // being queued while the login's presence still waits for the sender thread, which would
    // send the newest of the two once, as it should.
    ASSERT_TRUE(WaitUntil([&] { return ReceivedWith(platform, "<show>dnd</show>") == 1; }, 20s));
    EXPECT_TRUE(PumpUntil([&] { return ReceivedWith(platform, "<show>dnd</show>") >= 2; }, 20s))
        << "the login's presence and the one resent";
    // Once only: nothing is pending, and two more periods bring no other.
    EXPECT_FALSE(App().IsPresenceResendPending());
    // The deadline is 2 s ahead. The loop has to run during this time, or a wrongly repeated timer
    // could not fire and the count would prove nothing.
    const auto twoPeriodsLater = std::chrono::steady_clock::now() + 2 * periods.presenceResend;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= twoPeriodsLater; }, 20s);
    EXPECT_EQ(ReceivedWith(platform, "<show>dnd</show>"), 2u);
}

// The tray icon is told before the chat window, so waiting for the chat window's message means
// that both dispatches are in the log.
TEST_F(LoggedInDelegates, ALostConnectionShowsTheTipAndItsReturnHidesIt)
{
    LogIn();
    log.updates.clear();

    App().OnStateError(ERROR_DISCONNECTED, wxAny(0));
    ASSERT_TRUE(PumpUntil([&] { return Saw(UI_CHAT_WINDOW, UI_CMD_DISCONNECTED); }));
    EXPECT_EQ(Only({UI_CMD_DISCONNECTED}), (Dispatches{{UI_TRAY_ICON, UI_CMD_DISCONNECTED}, {UI_CHAT_WINDOW, UI_CMD_DISCONNECTED}}));
    UserTipTitleDialog* tip = App().GetReconnectTip();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->GetTitle(), wxString::FromUTF8("断线提示"));
    EXPECT_FALSE(ui->GetXmppDelegate().IsKeepAliveRunning());
    EXPECT_FALSE(App().IsAwayCheckRunning());

    // The acknowledgements and the presence go out again on the new connection.
    const auto messageAcks = [&] { return ReceivedWith(platform, "ackflag") - ReceivedWith(platform, "iq-notice-ackflag"); };
    // Lets the login's own stanzas arrive before the counts are taken; late ones would otherwise
    // pass for the resent ones. The text "ackflag" also occurs in "iq-notice-ackflag", so message
    // acknowledgements are a difference: three stanzas with the first text, one of them with the
    // second, make two.
    ASSERT_TRUE(PumpUntil([&] { return messageAcks() >= 1 && ReceivedWith(platform, "<presence") >= 1; }));
    const size_t acksBefore = messageAcks();
    const size_t noticeAcksBefore = ReceivedWith(platform, "iq-notice-ackflag");
    const size_t presencesBefore = ReceivedWith(platform, "<presence");
    App().OnStateError(ERROR_RECONNECTED, wxAny(true));
    ASSERT_TRUE(PumpUntil([&] { return Saw(UI_CHAT_WINDOW, UI_CMD_RECONNECTED); }));
    EXPECT_TRUE(PumpUntil([&] {
        return messageAcks() > acksBefore && ReceivedWith(platform, "iq-notice-ackflag") > noticeAcksBefore &&
               ReceivedWith(platform, "<presence") > presencesBefore;
    }));
    EXPECT_EQ(Only({UI_CMD_RECONNECTED}), (Dispatches{{UI_TRAY_ICON, UI_CMD_RECONNECTED}, {UI_CHAT_WINDOW, UI_CMD_RECONNECTED}}));
    // The same dialog changes its title on reconnecting and hides later, after its own period,
    // which is why the last check pumps the loop.
    EXPECT_EQ(tip->GetTitle(), wxString::FromUTF8("重连成功"));
    EXPECT_TRUE(ui->GetXmppDelegate().IsKeepAliveRunning());
    EXPECT_TRUE(PumpUntil([&] { return !tip->IsShown(); }));
}

TEST_F(LoggedInDelegates, BeingLoggedInElsewhereLogsOutAndAsksAgain)
{
    LogIn();
    log.updates.clear();
    // Arranged before the conflict is sent, because the dialog opens while the loop is being
    // pumped and has to find its answer.
    AnswerNextModal(wxID_CANCEL);

    ASSERT_TRUE(platform.GetXmppServer().SendConflict(Seller));
    ASSERT_TRUE(PumpUntil([&] { return Saw(UI_LOGIN, UI_CMD_CREATE); }, 30s));

    // The chat window is told first, then settings and message centre are closed, then the main
    // bar and tray icon are told. The new login window comes after these, so waiting for its
    // creation covers them.
    EXPECT_EQ(Only({UI_CMD_LOGGED_OUT, UI_CMD_CLOSE}), (Dispatches{{UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT}, {UI_SETTINGS, UI_CMD_CLOSE}, {UI_MESSAGE_CENTER, UI_CMD_CLOSE}, {UI_MAIN_BAR, UI_CMD_LOGGED_OUT}, {UI_TRAY_ICON, UI_CMD_LOGGED_OUT}}));
    EXPECT_EQ(modalsAnswered, 1);
    EXPECT_EQ(App().GetLoginUser().GetLoginOperateType(), LOGIN_OPERATE_RELOGIN);
    EXPECT_FALSE(client->IsLoginSucceeded());
}

TEST_F(LoggedInDelegates, ExpiredCredentialsLogOutOnceForTwoReports)
{
    LogIn();
    log.updates.clear();
    AnswerNextModal(wxID_OK);

    // Both reports are made before the loop runs, as two requests failing together would make
    // them. They must lead to one dialog, one logout and one login window.
    App().OnStateError(ERROR_LOGIN_EXPIRED, wxAny(0));
    App().OnStateError(ERROR_LOGIN_EXPIRED, wxAny(0));
    ASSERT_TRUE(PumpUntil([&] { return Saw(UI_LOGIN, UI_CMD_CREATE); }, 30s));
    PumpUntil([] { return false; }, 200ms);  // room for a second, wrong, round

    EXPECT_EQ(modalsAnswered, 1);
    EXPECT_EQ(Only({UI_CMD_LOGGED_OUT}), (Dispatches{{UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT}, {UI_MAIN_BAR, UI_CMD_LOGGED_OUT}, {UI_TRAY_ICON, UI_CMD_LOGGED_OUT}}));
    EXPECT_EQ(Only({UI_CMD_CREATE}), (Dispatches{{UI_LOGIN, UI_CMD_CREATE}}));
}

// Unlike expired credentials, this error ends nothing: the dialog is answered once, and no module
// is told to log out or close.
TEST_F(LoggedInDelegates, LocalHistoryThatCannotBeKeptIsToldOnceAndTheLoginStays)
{
    LogIn();
    log.updates.clear();
    AnswerNextModal(wxID_OK);

    App().OnStateError(ERROR_HISTORY_NOT_KEPT, wxAny(0));
    ASSERT_TRUE(PumpUntil([&] { return modalsAnswered == 1; }));

    EXPECT_TRUE(client->IsLoginSucceeded());
    EXPECT_TRUE(Only({UI_CMD_LOGGED_OUT, UI_CMD_CLOSE}).empty());
}

// A "data.db" in the merchant's folder that cannot be read: the login goes on with a new one,
// and the merchant is told, in a box that waits for "确定", which file now holds the old one.
TEST_F(LoggedInDelegates, ADamagedHistoryIsReplacedAndTheMerchantIsToldWhereTheOldOneIsKept)
{
    namespace fs = std::filesystem;
    // The folder and the unreadable file must be in place before LogIn, which is when the history
    // is opened.
    const std::string folder = AppFolders::UserFolder("demo");
    ASSERT_TRUE(AppFolders::Ensure(folder));
    // The stream is a temporary that closes at the end of this statement, so the 4096 bytes are
    // written before the login reads them.
    std::ofstream(folder + "/data.db", std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
    ModalScript modals;
    modals.ThenAnswer(wxID_OK);

    LogIn();
    ASSERT_TRUE(PumpUntil([&] { return !modals.seen.empty(); }, 30s));

    // Collects the files whose names begin with the damaged prefix; rfind with position 0 can
    // match at the start alone. The new "data.db" is therefore not counted.
    std::vector<std::string> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("data.db.damaged-", 0) == 0)
            kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    // The path is broken into lines to fit the box; read whole it is the kept file's.
    wxString shown = modals.seen.front();
    shown.Replace("\n", "");
    EXPECT_NE(shown.Find(wxString::FromUTF8(kept.front())), wxNOT_FOUND) << modals.seen.front();
    EXPECT_NE(modals.seen.front().Find(wxString::FromUTF8("本机聊天记录文件已损坏")), wxNOT_FOUND);
    EXPECT_TRUE(client->IsLoginSucceeded());
    EXPECT_TRUE(Only({UI_CMD_LOGGED_OUT}).empty());
}

TEST_F(LoggedInDelegates, TheAwayCheckFollowsTheDesktopsIdleTime)
{
    LogIn();
    UserSettings* settings = UserSettings::Instance();
    const auto show = [] { return UserManager::Instance()->GetCurrentUser()->GetXmppShow(); };
    const auto setShow = [&](int value) { ui->GetXmppDelegate().SetUserStatus(static_cast<UserStatus::Status>(value)); };
    // 180000 ms, beyond the 120000 ms that the "2" in the table stands for.
    const unsigned long pastTwoMinutes = 3 * 60000;

    // The presence in "before" is expected back after input returns. In the last row the user was
    // already away by choice, so input must not bring them online.
    const struct
    {
        const char* busySetting;
        const char* minutes;
        int before;
        int whileIdle;
    } cases[] = {
        {"0", "2", UserStatus::Online, UserStatus::Online},    // switched off
        {"1", "0", UserStatus::Online, UserStatus::Online},    // no limit
        {"1", "", UserStatus::Online, UserStatus::Online},
        {"1", "2", UserStatus::Online, UserStatus::Away},
        {"1", "2", UserStatus::DoNotDisturb, UserStatus::Away},
        {"1", "2", UserStatus::Away, UserStatus::Away},
    };
    for (const auto& c : cases)
    {
        settings->SetSetting("isBusySetting", c.busySetting);
        settings->SetSetting("changeBusyMinutes", c.minutes);
        // A check with no idle time runs first, so that the switch to away is seen to come from
        // the idle time alone.
        idleMilliseconds = 0;
        setShow(c.before);
        App().CheckAutoBusy();
        idleMilliseconds = pastTwoMinutes;
        App().CheckAutoBusy();
        EXPECT_EQ(show(), c.whileIdle) << c.busySetting << " " << c.minutes << " " << c.before;
        // With idle time back at zero, the check has to restore the presence it replaced, online
        // or do not disturb, and not a fixed one.
        idleMilliseconds = 0;  // input again
        App().CheckAutoBusy();
        EXPECT_EQ(show(), c.before) << c.busySetting << " " << c.minutes << " " << c.before;
    }
}

// The presence remembered when the check sets away belongs to one login. Logging out while away
// has to drop it, or the first check after the next login would overwrite the newly chosen
// presence.
TEST_F(LoggedInDelegates, AnAwayLeftAtLogoutDoesNotComeBackAfterTheNextLogin)
{
    LogIn();
    UserSettings::Instance()->SetSetting("isBusySetting", "1");
    UserSettings::Instance()->SetSetting("changeBusyMinutes", "2");
    idleMilliseconds = 3 * 60000;
    App().CheckAutoBusy();
    ASSERT_EQ(UserManager::Instance()->GetCurrentUser()->GetXmppShow(), UserStatus::Away);

    App().Logout();
    // Another presence than the one saved before the away: a kept memory would bring that back.
    LogIn(/*busy*/ 2);
    // The check is switched on for the second login too; switched off, it would have no occasion
    // to bring an old presence back.
    UserSettings::Instance()->SetSetting("isBusySetting", "1");
    UserSettings::Instance()->SetSetting("changeBusyMinutes", "2");
    idleMilliseconds = 0;
    App().CheckAutoBusy();

    EXPECT_EQ(UserManager::Instance()->GetCurrentUser()->GetXmppShow(), UserStatus::DoNotDisturb);
}

TEST_F(LoggedInDelegates, ExitWhileLoggedOutClosesEveryModuleAndEndsTheLoop)
{
    // The exit is posted before the loop starts and handled once it runs. MainLoop returning at
    // all is part of what is tested: if the exit did not end it, the test would hang here.
    App().PostExit();
    wxTheApp->MainLoop();  // the exit ends it

    // Logged-out commands are filtered for as well, so their absence is checked: without a login,
    // modules are closed and none is told of a logout.
    EXPECT_EQ(Only({UI_CMD_CLOSE, UI_CMD_LOGGED_OUT}),
              (Dispatches{{UI_LOGIN, UI_CMD_CLOSE}, {UI_TRAY_ICON, UI_CMD_CLOSE}, {UI_CHAT_WINDOW, UI_CMD_CLOSE}, {UI_SETTINGS, UI_CMD_CLOSE}, {UI_MESSAGE_CENTER, UI_CMD_CLOSE}, {UI_MAIN_BAR, UI_CMD_CLOSE}}));  // 9 was never made
}
