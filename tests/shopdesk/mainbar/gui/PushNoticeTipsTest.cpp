/*
 * Checks what the push module does with queued notices when a case calls its tick: one notice
 * loads the server's tip page, several are counted on the local tip, and a logout drops them. A
 * page's own signals then decide whether the tip shows, hides, hands over to the local tip or
 * reports a token error. The cases push notices first, because the push module and its tips exist
 * only once a notice has made them, and any canned page must be set before the tick that requests
 * it. Pages and timers run in the event loop, so results are awaited by pumping it.
 */
#include "NoticeModulesTest.h"

#include <algorithm>

#include <wx/display.h>

#include "mainbar/MessageTipDialogGui.h"

using namespace std::chrono_literals;

namespace
{
// The labels of a window and its children, in order.
void CollectLabels(wxWindow* window, std::vector<wxString>& labels)
{
    // The window's own label comes before those of its children, so the list follows the window
    // tree from the top down.
    if (auto* text = dynamic_cast<wxStaticText*>(window))
        labels.push_back(text->GetLabel());
    for (wxWindow* child : window->GetChildren())
        CollectLabels(child, labels);
}

// Hidden tips count as well, since wxTopLevelWindows lists windows whether shown or not. A result
// of 0 therefore means that no tip window exists, not merely that none is visible.
int TipWindows()
{
    return static_cast<int>(std::count_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* window) {
        return dynamic_cast<MessageTipDialogGui*>(window) != nullptr;
    }));
}
} // namespace

class PushNoticeTipsTest : public NoticeModulesTest
{
protected:
    MessageTipsDialog* RemoteTip() { return Pushes()->GetRemoteTip(); }
    MessageLocalTipsDialog* LocalTip() { return Pushes()->GetLocalTip(); }

    wxString LocalTipCount()
    {
        // The empty object stands in while the page has no 'count' element, so an early poll
        // yields an empty string instead of a script error.
        return PageValue(LocalTip()->GetPage(), "(document.getElementById('count') || {}).textContent || ''");
    }

    void WaitForLocalTipText(const wxString& count)
    {
        ASSERT_TRUE(PumpUntil([&] { return LocalTip()->IsShown() && LocalTipCount() == count; }, 20s)) << count;
    }

    // A page that shows the tip and hides it right after may do both within one turn of a
    // loaded event loop, so the showing is counted as it happens rather than looked for.
    void CountRemoteTipShows()
    {
        // Call this after a notice has made the module and before the tick, or the showing is
        // missed. Skipping the event lets the tip's other handlers still receive it.
        RemoteTip()->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
            event.Skip();
            remoteTipShows += event.IsShown() ? 1 : 0;
        });
    }

    void WaitForRemoteTipShownAndHidden()
    {
        // A hidden tip alone proves nothing, because it is also hidden before its page has loaded.
        // The counter tells "not shown yet" from "shown and hidden again". It is never reset, so a
        // second wait in the same case would be met by the first showing.
        ASSERT_TRUE(PumpUntil([&] { return remoteTipShows > 0 && !RemoteTip()->IsShown(); }, 20s))
            << "shown " << remoteTipShows << " times";
    }

    int remoteTipShows = 0;

    // Answers the next modal box and keeps what it said.
    void ReadNextModal()
    {
        // A modal box blocks the code that opened it but runs its own event loop, where this timer
        // still fires. It has to be started before the step that may open the box, and it polls
        // every 10 ms until one appears.
        modalTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* dialog = wxDynamicCast(window, wxDialog);
                // EndModal is valid only for a dialog that is running modally, so modeless ones
                // are passed over.
                if (!dialog || !dialog->IsModal())
                    continue;
                CollectLabels(dialog, modalLabels);
                dialog->EndModal(wxID_OK);
            }
        });
        modalTimer_.Start(10);
    }

    std::vector<wxString> modalLabels;

private:
    wxTimer modalTimer_;
};

TEST_F(PushNoticeTipsTest, TheProgramTicksEverySixSecondsAndShowsATipForThreeSeconds)
{
    // Replaces the fixture's creator, whose periods are set for tests, so that the default
    // constructor's own periods are the ones measured.
    ui->GetFactory().SetCreator(UI_PUSH_NOTICES, [](wxWindow*) -> UiUpdateBase* { return new MessagePushManager(); });
    ASSERT_TRUE(Send({UI_PUSH_NOTICES, UI_CMD_CREATE}));
    EXPECT_FALSE(Send({UI_PUSH_NOTICES, UI_CMD_CREATE}));  // a second create never reaches the module
    // Made straight from the factory, this instance has not received a create command yet. That
    // makes it possible to see that construction alone starts no ticking and that the command
    // does. The case owns it and deletes it at the end.
    auto* pushes = dynamic_cast<MessagePushManager*>(ui->GetFactory().Create(UI_PUSH_NOTICES, nullptr));
    ASSERT_NE(pushes, nullptr);
    EXPECT_EQ(pushes->GetPeriods().tickMilliseconds, 6000);
    EXPECT_EQ(pushes->GetPeriods().tipMilliseconds, 3000);
    EXPECT_FALSE(pushes->IsTicking());
    UiParam create({UI_PUSH_NOTICES, UI_CMD_CREATE});
    pushes->Update(&create);
    EXPECT_TRUE(pushes->IsTicking());
    EXPECT_EQ(pushes->GetTickInterval(), 6000);
    delete pushes;
}

TEST_F(PushNoticeTipsTest, OneNoticeLoadsTheServerTipWithTokenJidAndIdAndShowsItUntilTheAutoClose)
{
    LogIn();
    PushNotices({"n-1001"});
    EXPECT_TRUE(Pushes()->IsTicking());
    EXPECT_EQ(Pushes()->GetTickInterval(), NeverTicks);
    // The timer's period is 24 hours, or 86,400,000 ms, so nothing is requested until the case
    // ticks by hand.
    EXPECT_EQ(RequestCount("tip.html"), 0u);

    Pushes()->Tick();
    EXPECT_EQ(Pushes()->GetQueuedCount(), 0u);
    EXPECT_EQ(InitArguments("tip-init"), Arguments({Token(), Jid(), "n-1001"}));
    const auto requests = platform.GetIMServer().GetRequests();
    const auto page = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "tip.html"; });
    const auto init = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "tip-init"; });
    // Both iterators point into the same copy of the request list, so the comparison checks that
    // the page was fetched before its script reported back. Had the page not been requested, its
    // iterator would be the end and the check would fail too.
    EXPECT_LT(page, init);

    ASSERT_TRUE(PumpUntil([&] { return RemoteTip()->IsShown(); }, 20s));
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_EQ(RemoteTip()->GetRect(), wxRect(MessageTipDialogGui::CornerOf(area), MessageTipDialogGui::TipSize));
    // Idle is independent of visibility: the tip is still on screen here, and the following wait
    // sees it hidden by the 2000 ms auto-close.
    EXPECT_TRUE(RemoteTip()->IsIdle());
    ASSERT_TRUE(PumpUntil([&] { return !RemoteTip()->IsShown(); }, 20s));
    EXPECT_FALSE(LocalTip()->IsShown());
}

TEST_F(PushNoticeTipsTest, TheTipPageDecidesWhatShows)
{
    // Must be set before PushNotices, since the creator reads this value at the moment the first
    // notice makes the push module.
    tipMilliseconds = NeverTicks;  // only the page hides the tip here
    LogIn();
    PushNotices({"n-1"});
    // The page sends its signals in the listed order: the first shows the tip, the second hides
    // it.
    platform.GetIMServer().Answer("tip.html", NoticePages::Tip("TipLoadSuccess|TipLoadClose"));
    CountRemoteTipShows();
    Pushes()->Tick();
    WaitForRemoteTipShownAndHidden();
    EXPECT_FALSE(RemoteTip()->IsAutoCloseRunning());

    // A page that cannot show the notice hands over to the local tip with the count "1".
    platform.GetIMServer().Answer("tip.html", NoticePages::Tip(NoticePages::TipFailed));
    PushNotices({"n-2"});
    Pushes()->Tick();
    WaitForLocalTipText("1");
    // The count is held by the dialog as text and must agree with what its page displays.
    EXPECT_EQ(LocalTip()->GetCount(), "1");
    EXPECT_FALSE(RemoteTip()->IsShown());
    EXPECT_TRUE(RemoteTip()->IsIdle());
}

TEST_F(PushNoticeTipsTest, SeveralNoticesBeforeATickAreCountedOnTheLocalTip)
{
    LogIn();
    PushNotices({"n-1", "n-2", "n-3"});
    // On a loaded machine the auto-close may come before the page has its count: the page is
    // read whether the tip still shows or not, and the showing is counted as it happens.
    int localTipShows = 0;
    LocalTip()->Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
        event.Skip();
        localTipShows += event.IsShown() ? 1 : 0;
    });
    Pushes()->Tick();
    EXPECT_EQ(Pushes()->GetQueuedCount(), 0u);
    // The page holds the total of the three queued notices, while a single showing is expected for
    // all of them.
    ASSERT_TRUE(PumpUntil([&] { return LocalTipCount() == "3"; }, 20s));
    EXPECT_EQ(localTipShows, 1);
    EXPECT_EQ(RequestCount("tip.html"), 0u);
    EXPECT_FALSE(RemoteTip()->IsShown());
    ASSERT_TRUE(PumpUntil([&] { return !LocalTip()->IsShown(); }, 20s));  // the auto-close
}

TEST_F(PushNoticeTipsTest, OtherNoticesNeverShowAnything)
{
    LogIn();
    ASSERT_TRUE(platform.PushMessageSync(Seller, "sync-1"));
    // Waiting for the chat window's notice proves that the message arrived. Without it, the empty
    // queue below could just mean that the check ran too early.
    ASSERT_TRUE(PumpUntil([&] { return Pushes() && Saw(UI_CHAT_WINDOW, UI_CMD_SERVER_NOTICE); }, 20s));
    EXPECT_EQ(Pushes()->GetQueuedCount(), 0u);
    Pushes()->Tick();
    EXPECT_EQ(TipWindows(), 0) << "a tip's web view is made when a tip first shows";
    EXPECT_TRUE(RemoteTip()->IsIdle());
    EXPECT_FALSE(RemoteTip()->IsShown());
    EXPECT_FALSE(LocalTip()->IsShown());
}

TEST_F(PushNoticeTipsTest, ANoticeLeftAtLogoutIsDropped)
{
    LogIn();
    PushNotices({"n-1"});
    // The module outlives the logout with the notice still queued. The tick that follows has to
    // empty the queue without requesting a page.
    App().Logout();
    Pushes()->Tick();
    EXPECT_EQ(Pushes()->GetQueuedCount(), 0u);
    EXPECT_TRUE(RemoteTip()->IsIdle());  // nothing was loaded
    EXPECT_EQ(RequestCount("tip.html"), 0u);
}

TEST_F(PushNoticeTipsTest, TheLocalTipOpensTheMessageCenterAndPressesTheBarsButton)
{
    // Without an auto-close, the tip stays up until the script below is run, so its hiding can be
    // put down to the jump.
    tipMilliseconds = NeverTicks;
    LogIn();
    PushNotices({"n-1", "n-2"});
    Pushes()->Tick();
    WaitForLocalTipText("2");
    log.updates.clear();
    // The comma expression makes the script evaluate to the string 'sent', whatever the signal
    // call itself returns.
    PageValue(LocalTip()->GetPage(), "signal('JumpToMessageCenterDirect'), 'sent'");
    ASSERT_TRUE(PumpUntil([&] { return Centre() && Centre()->IsShown(); }, 20s));
    EXPECT_FALSE(LocalTip()->IsShown());
    // The details of the login's users reach the windows whenever the platform answers, before
    // or during the tip's work: besides them, the tip's press is all the bus carried.
    std::vector<std::pair<int, int>> pressed;
    for (const auto& update : log.updates)
        if (update.second != UI_CMD_USER_CHANGED && update.second != UI_CMD_USER_INFO)
            pressed.push_back(update);
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{UI_MAIN_BAR, 21}}));
    // The message center's page reports the JID before the token, the reverse of the order the tip
    // page uses.
    EXPECT_EQ(InitArguments("msg-init"), Arguments({Jid(), Token(), "1"}));
}

TEST_F(PushNoticeTipsTest, ANoticeIdAndJidArriveWholeInTheTipPage)
{
    // Holds a single quote, a backslash, a closing script tag, the line separator U+2028 and a
    // double quote, which could end a script string or the script element if inserted unescaped.
    // The literal is split after \xA8 because a hex escape takes in every hex digit that follows,
    // and the 'd' would be read as one.
    const std::string hostile = "a'b\\c</script><b>\xE2\x80\xA8" "d\"e";
    LogIn();
    // Only the client's copy of the JID changes; the notice is still pushed to Seller. It is set
    // before the tick so that the page receives the new value.
    UserManager::Instance()->GetCurrentUser()->SetUserJid(wxString::FromUTF8(hostile + "@im.korvex.test"));
    PushNotices({hostile});
    Pushes()->Tick();
    EXPECT_EQ(InitArguments("tip-init"), Arguments({Token(), hostile + "@im.korvex.test", hostile}));
    ASSERT_TRUE(PumpUntil([&] { return RemoteTip()->IsShown(); }, 20s));
    // Reading textContent back shows that the <b> arrived as characters and did not become an
    // element.
    EXPECT_EQ(PageValue(RemoteTip()->GetPage(), "document.getElementById('notice').textContent"),
              wxString::FromUTF8(hostile));
}

// A response code as the tip page reports it, and whether it must end the session: "x505" does,
// while "505" without the prefix does not.
struct TokenErrorCase
{
    const char* code;
    bool endsSession;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The quotes
// keep the empty code visible.
void PrintTo(const TokenErrorCase& tokenCase, std::ostream* out)
{
    *out << "\"" << tokenCase.code << "\"";
}

class TipTokenErrorTest : public PushNoticeTipsTest, public ::testing::WithParamInterface<TokenErrorCase>
{
};

// The page shows the tip and then reports a token error, which has to hide the tip whatever the
// code is. Only after that do the outcomes part: a logout with a message box and the login window,
// or a session that carries on.
TEST_P(TipTokenErrorTest, OnlyAnExpiredSessionCodeLogsTheMerchantOut)
{
    tipMilliseconds = NeverTicks;
    LogIn();
    // Started for the harmless codes too: there the timer finds no box, and the empty label list
    // is the proof.
    ReadNextModal();
    const std::string code = GetParam().code;
    platform.GetIMServer().Answer("tip.html",
                                  NoticePages::Tip("TipLoadSuccess|tokenError?responsecode=" + code));
    PushNotices({"n-1"});
    CountRemoteTipShows();
    Pushes()->Tick();
    WaitForRemoteTipShownAndHidden();
    EXPECT_TRUE(RemoteTip()->IsIdle());
    if (GetParam().endsSession)
    {
        ASSERT_TRUE(PumpUntil([&] { return Saw(UI_LOGIN, UI_CMD_CREATE); }, 20s));
        EXPECT_FALSE(client->IsLoginSucceeded());
        // The box has to say that the user name and password have expired and that a new login is
        // needed.
        EXPECT_NE(std::find(modalLabels.begin(), modalLabels.end(), wxString::FromUTF8("用户名和密码过期，请重新登录！")),
                  modalLabels.end());
        return;
    }
    // A report would have been queued before the tip hid.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(client->IsLoginSucceeded());
    EXPECT_TRUE(modalLabels.empty());
    EXPECT_FALSE(Saw(UI_LOGIN, UI_CMD_CREATE));
}

// Codes next to the two that end the session, an empty one and one lacking the "x" show that the
// match is exact and not by range or by number.
INSTANTIATE_TEST_SUITE_P(Codes, TipTokenErrorTest,
                         ::testing::Values(TokenErrorCase{"x504", false}, TokenErrorCase{"x505", true},
                                           TokenErrorCase{"x511", true}, TokenErrorCase{"x512", false},
                                           TokenErrorCase{"", false}, TokenErrorCase{"505", false}),
                         [](const auto& info) {
                             // GoogleTest allows only ASCII letters, digits and underscores in
                             // these names. The empty code becomes "empty", and "x505" becomes
                             // "code_x505".
                             const std::string code = info.param.code;
                             return code.empty() ? std::string("empty") : "code_" + code;
                         });
