/*
 * Follows the settings window from its loading panel to its pages: what it requests, what it shows
 * from the stored settings, and how it reacts to the wheel and to presses. Opening starts the
 * loads, and the content replaces the loading panel only when they have been answered and the
 * pause is over; a failed load leaves the panel up with its reason. Tests that watch the loading
 * open the window without waiting for the content, the others start from the finished window.
 * Closing takes effect later, so a test that opens again pumps events until the window is gone.
 */
#include "SettingsWindowFixture.h"

#include <gtk/gtk.h>
#include <wx/scrolwin.h>

#include "PubTools.h"
#include "ScrolledPanel.h"
#include "ShapedRadioButton.h"
#include "dialogs/WebPage.h"
#include "phrases/ShortcutPhrasePanel.h"
#include "widgets/HtmlPanel.h"
#include "widgets/ReadmePanel.h"

namespace
{
using OpeningTest = SettingsWindowFixture;

// An envelope the client reads as a failure, with the server's text.
CannedReply Failure(const char* text)
{
    return CannedReply::Envelope(500, web::json::value::null(), text);
}
} // namespace

TEST_F(OpeningTest, OpeningLoadsTheDistributionThenTheNoticesAndShowsTheContentAfterThePause)
{
    // The second argument keeps Open() from waiting for the content, so the loading panel can
    // still be seen below.
    SettingsDialog* dialog = Open(SettingsDialog::DefaultLoadingDelayMs, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SettingsDialog::DefaultLoadingDelayMs, 300);
    EXPECT_EQ(dialog->GetLoadingDelay(), 300);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsContentShown());
    EXPECT_EQ(dialog->m_loadingLabel->GetLabelText(), wxString::FromUTF8("设置信息加载中。。。"));
    ASSERT_TRUE(PumpUntil([&] { return dialog->IsContentShown(); }));
    // The order is checked on what was posted. The paths the server received are sorted first, so
    // the test does not depend on which request arrives earlier.
    EXPECT_EQ(posted, (std::vector<int>{18, 46}));
    std::vector<std::string> received = SettingsPaths();
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{GetNotices, GetShunt}));
    EXPECT_NE(dialog->GetPhrasePanel(), nullptr);
    EXPECT_EQ(dialog->GetNoticeSection().GetChecks().size(), platform->GetData().noticeSettings.size());
}

TEST_F(OpeningTest, AFilledNoticeStoreLeavesOnlyTheDistributionToLoadAndASecondOpeningAsksNoNotices)
{
    Open();
    ASSERT_EQ(Requests(GetNotices).size(), 1u);
    SettingsDialog* again = Reopen();
    ASSERT_NE(again, nullptr);
    // The count stays at one because the first opening filled the notice store, while the
    // distribution is fetched at each opening and reaches two.
    EXPECT_EQ(Requests(GetNotices).size(), 1u);
    EXPECT_EQ(Requests(GetShunt).size(), 2u);
    EXPECT_EQ(again->GetNoticeSection().GetChecks().size(), platform->GetData().noticeSettings.size());
    EXPECT_TRUE(SawBarReleased());
}

TEST_F(OpeningTest, AFailedLoadKeepsTheLoadingPanelWithItsReason)
{
    struct Case
    {
        const char* path;
        const char* prefix;
    };
    const Case cases[] = {{GetShunt, "获取分流信息失败：失败原因"}, {GetNotices, "获取消息推送设置失败，失败原因："}};
    for (const Case& c : cases)
    {
        // With the flag set the window would not ask for the notices, and a failing answer for
        // them would never be used. Clearing it makes both loads run in each case.
        MainUi::Instance()->GetMessageNoticeManager().SetHasData(false);
        platform->GetIMServer().AnswerOnce(c.path, Failure("分组不存在"));
        // The shortest pause is enough here, and waiting for the content would be in vain, since a
        // failed load never shows it.
        SettingsDialog* dialog = Open(1, false);
        // The reason is the client's own prefix followed by the server's text; the end is awaited
        // first and the start checked after it.
        ASSERT_TRUE(PumpUntil([&] { return dialog->m_loadingLabel->GetLabelText().EndsWith(wxString::FromUTF8("分组不存在")); }))
            << c.path;
        EXPECT_TRUE(dialog->m_loadingLabel->GetLabelText().StartsWith(wxString::FromUTF8(c.prefix)))
            << dialog->m_loadingLabel->GetLabelText();
        // The other load answered too; the content still waits for both.
        ASSERT_TRUE(PumpUntil([&] { return SettingsPaths().size() >= 2; }));
        // Runs what is still pending, so content that was shown by mistake would be visible to the
        // next check.
        wxTheApp->Yield(true);
        EXPECT_FALSE(dialog->IsContentShown());
        // The window is closed by a command on the bus. Waiting until it is gone keeps the next
        // case from meeting the old one.
        UiParam close({UI_SETTINGS, UI_CMD_CLOSE});
        MainUi::Instance()->Dispatch(&close);
        ASSERT_TRUE(PumpUntil([this] { return !window; }));
        platform->GetIMServer().ClearAnswer(c.path);
    }
}

TEST_F(OpeningTest, InitialisationShowsTheStoredSettings)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        int presence;
        int minutes;
        bool onAccess;
        const char* busyText;
    };
    // Settings stay stored from case to case, as they would from opening to opening.
    const Case cases[] = {
        {"nothing stored", {}, 0, 0, false, "您好，对方忙碌中，可能无法立即回复您的消息。"},
        {"no such presence", {{"logonStatus", "4"}, {"changeBusyMinutes", "7"}}, 0, 0, false,
         "您好，对方忙碌中，可能无法立即回复您的消息。"},
        {"busy and half an hour", {{"logonStatus", "2"}, {"changeBusyMinutes", "30"}, {"remindType", "1"}}, 1, 2, true,
         "您好，对方忙碌中，可能无法立即回复您的消息。"},
        {"away, reminder on messages", {{"logonStatus", " 3"}, {"remindType", "2"}, {"busymsg", "马上回来"}}, 2, 2,
         false, "马上回来"},
        {"reminder not a number", {{"remindType", "x"}, {"changeBusyMinutes", "60"}}, 2, 3, false, "马上回来"},
    };
    // Unknown values such as minutes "7" select the first item, and " 3" is read as 3 despite its
    // blank. Stored values carry over: the last case sets no presence and still expects item 2
    // from the case before it. A reminder that is not "1", like "x", means reminding on messages.
    for (const Case& c : cases)
    {
        // Written before the opening, because the controls are filled from the stored settings
        // while the window opens.
        for (const auto& setting : c.stored)
            Stored().SetSetting(wxString::FromUTF8(setting.first), wxString::FromUTF8(setting.second));
        SettingsDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_logonStatusChoice->GetSelection(), c.presence) << c.name;
        EXPECT_EQ(dialog->m_busyMinutesChoice->GetSelection(), c.minutes) << c.name;
        EXPECT_EQ(dialog->m_remindOnAccessRadio->GetValue(), c.onAccess) << c.name;
        // Exactly one of the two radio buttons may be on.
        EXPECT_NE(dialog->m_remindOnMessageRadio->GetValue(), c.onAccess) << c.name;
        EXPECT_EQ(dialog->m_busyMsgText->GetValue(), wxString::FromUTF8(c.busyText)) << c.name;
        // No case stores an away text, so the default has to appear each time.
        EXPECT_EQ(dialog->m_awayMsgText->GetValue(), wxString::FromUTF8("抱歉，对方暂时不在线，可能无法立即回复您的消息。")) << c.name;
        UiParam close({UI_SETTINGS, UI_CMD_CLOSE});
        MainUi::Instance()->Dispatch(&close);
        ASSERT_TRUE(PumpUntil([this] { return !window; }));
    }
}

// The login window's saved presence of this account wins; an account differing only in letter
// case is another account.
TEST_F(OpeningTest, ARecentLoginOfTheSameNameDecidesThePresence)
{
    Stored().SetSetting(UserSettings::logonStatus, "1");
    // As the login window names the account it signed in with.
    UserManager::Instance()->GetCurrentUser()->SetLoginName("demo");
    // Status 2 would select item 1. The selection stays at item 0, from the stored "1", which
    // shows that this login was not taken for the account's own.
    LoginUserInfo other;
    other.SetUserName("Demo");
    other.SetLoginStatus(2);
    UserManager::Instance()->UpdateLastLoginUser(other);
    SettingsDialog* dialog = Open();
    EXPECT_EQ(dialog->m_logonStatusChoice->GetSelection(), 0);
    // Opening the window must leave the stored presence as it was.
    EXPECT_EQ(Stored().GetSetting(UserSettings::logonStatus), "1");
    Reopen();
    LoginUserInfo same;
    same.SetUserName("demo");
    same.SetLoginStatus(3);
    UserManager::Instance()->UpdateLastLoginUser(same);
    // Status 3 of the matching login now selects item 2, although "1" is still the stored
    // presence.
    dialog = Reopen();
    EXPECT_EQ(dialog->m_logonStatusChoice->GetSelection(), 2);
}

TEST_F(OpeningTest, TheTitleIsTheMerchantsNameAndThePageAndFollowsThePages)
{
    SettingsDialog* dialog = Open();
    const wxString name = UserManager::Instance()->GetCurrentUser()->GetDisplayName();
    // With an empty name the title checks below would say nothing about the name being shown.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(dialog->GetTitle(), PubTools::IsolatedName(name) + " " + wxString::FromUTF8("基本设置"));
    // The list ends with the page the window opened on, so the way back to it is covered as well.
    const std::pair<SettingsDialog::Page, const char*> pages[] = {{SettingsDialog::PAGE_REMIND, "消息提醒"},
                                                                   {SettingsDialog::PAGE_REPLY, "自动回复"},
                                                                   {SettingsDialog::PAGE_PHRASES, "快捷短语"},
                                                                   {SettingsDialog::PAGE_USAGE, "使用说明"},
                                                                   {SettingsDialog::PAGE_BASIC, "基本设置"}};
    for (const auto& page : pages)
    {
        dialog->SelectPage(page.first);
        EXPECT_EQ(dialog->GetTitle(), PubTools::IsolatedName(name) + " " + wxString::FromUTF8(page.second));
    }
    // The phrase page is a panel of its own, so the basic page and the spare page must both be
    // hidden while it shows.
    dialog->SelectPage(SettingsDialog::PAGE_PHRASES);
    EXPECT_TRUE(dialog->GetPhrasePanel()->IsShown());
    EXPECT_FALSE(dialog->m_basicPage->IsShown());
    EXPECT_FALSE(dialog->m_sparePhrasePage->IsShown());
}

TEST_F(OpeningTest, ChoosingTheUsagePageShowsItFromTheTop)
{
    SettingsDialog* dialog = Open();
    dialog->SelectPage(SettingsDialog::PAGE_USAGE);
    HtmlPanel* html = dialog->GetUsagePanel()->GetHtmlPanel();
    ASSERT_NE(html, nullptr);
    // Runs a script in the page and returns its result as text. The text stays empty if the script
    // gives none, which the callers have to allow for while the page loads.
    auto value = [&](const wxString& script) {
        wxString result;
        html->GetPage()->RunScript(script, &result);
        return result;
    };
    // The readme's entries mark the page itself, not the blank one before it.
    ASSERT_TRUE(PumpUntil([&] {
        const wxString entries =
            value("String(document.readyState == 'complete' ? document.querySelectorAll('li').length : 0)");
        return !entries.empty() && entries != "0";
    }));
    // The page may still be laying itself out: scrolled again until it stays scrolled.
    ASSERT_TRUE(PumpUntil([&] {
        // The body is stretched to 5000 pixels so that there is room to scroll to 1200, however
        // short the readme is.
        value("document.body.style.minHeight = '5000px'; window.scrollTo(0, 1200); 'scrolled'");
        return value("String(window.scrollY)") != "0";
    }));
    // Leaving the page and choosing it again is what has to bring it back to the top. The position
    // is polled, as the page may take a moment to follow.
    dialog->SelectPage(SettingsDialog::PAGE_BASIC);
    dialog->SelectPage(SettingsDialog::PAGE_USAGE);
    EXPECT_TRUE(PumpUntil([&] { return value("String(window.scrollY)") == "0"; }));
}

// A wheel step moves every child of the page: GTK reports each one given a place while it is
// hidden as a critical, and a merchant's terminal filled with them.
TEST_F(OpeningTest, WheelStepsOnTheReplyPageRaiseNoToolkitCritical)
{
    SettingsDialog* dialog = Open();
    dialog->SelectPage(SettingsDialog::PAGE_REPLY);
    // The page has to be on the screen before the wheel is turned, or its children would not be
    // moved as they are for a merchant.
    ASSERT_TRUE(PumpUntil([&] { return dialog->m_replyScrolled->IsShownOnScreen(); }));
    wxTheApp->Yield(true);
    int criticals = 0;
    // Counts only criticals of the "Gtk" domain. The fatal and recursion flags are part of the
    // mask so that messages carrying them are counted too. The handler writes to a local variable,
    // so it must be removed before the test returns.
    const guint handler = g_log_set_handler(
        "Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer count) { ++*static_cast<int*>(count); }, &criticals);
    for (int step = 0; step < 3; ++step)
    {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(dialog->m_replyScrolled);
        // A rotation of -120 with a delta of 120 is one notch downwards.
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        MainUi::Instance()->FilterEvent(wheel);
        // Moved children get their places while events run, so each step is let through before the
        // next and before the handler is removed.
        wxTheApp->Yield(true);
    }
    g_log_remove_handler("Gtk", handler);
    EXPECT_EQ(criticals, 0);
    // A page that never moved would raise no criticals either, so the scrolling itself has to be
    // proved.
    EXPECT_GT(dialog->m_replyScrolled->GetViewStart().y, 0) << "the page did not scroll";
}

// Unlike the main bar, the settings window has a task-bar entry: a window of its own, no
// transient of another, and no hint to skip the task bar.
TEST_F(OpeningTest, TheWindowHasATaskBarEntryOfItsOwn)
{
    SettingsDialog* dialog = Open();
    // A parent would make the toolkit treat the window as belonging to another; the native checks
    // below confirm the same on the GTK side.
    EXPECT_EQ(dialog->GetParent(), nullptr);
    GtkWindow* native = GTK_WINDOW(dialog->GetHandle());
    EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(native));
    EXPECT_EQ(gtk_window_get_transient_for(native), nullptr);
}

// The application's wheel and clicks reach the window through the bus's filter: the wheel
// scrolls the shown page by its thin bar, a press on the page's background is swallowed, and a
// window in the background takes nothing.
TEST_F(OpeningTest, TheFilterScrollsTheShownPageAndSwallowsPressesOnItsBackground)
{
    SettingsDialog* dialog = Open();
    struct Case
    {
        SettingsDialog::Page page;
        wxScrolledWindow* scrolled;
        ScrolledPanel* bar;
        wxWindow* under;
    };
    // Both cases scroll the same page. In the first the wheel is over the page itself, in the
    // second over a check box on it, which must not keep the wheel from the page.
    const Case cases[] = {
        {SettingsDialog::PAGE_REPLY, dialog->m_replyScrolled, dialog->m_replyScrollBar, dialog->m_replyScrolled},
        {SettingsDialog::PAGE_REPLY, dialog->m_replyScrolled, dialog->m_replyScrollBar, dialog->m_autoReplyCheck},
    };
    for (const Case& c : cases)
    {
        dialog->SelectPage(c.page);
        wxTheApp->Yield(true);
        // The case before has scrolled the page, so page and bar are both put back to the top;
        // otherwise the second case could pass without moving.
        c.scrolled->Scroll(0, 0);
        c.bar->ScrollToTop();
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(c.under);
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        // In wxWidgets a filter returns -1 to let an event go on as usual. Any other value means
        // the event was dealt with here.
        EXPECT_NE(MainUi::Instance()->FilterEvent(wheel), -1) << c.under->GetName();
        EXPECT_GT(c.bar->GetScrollY(), 0) << "the thumb moves, " << c.under->GetName();
        EXPECT_GT(c.scrolled->GetViewStart().y, 0) << "and the page with it, " << c.under->GetName();
    }
    dialog->SelectPage(SettingsDialog::PAGE_REPLY);
    wxTheApp->Yield(true);

    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // The scrolled window and the content panel inside it both count as background. A result of 1
    // reports the press as processed, so no control gets to see it.
    for (wxWindow* background : std::initializer_list<wxWindow*>{dialog->m_replyScrolled, dialog->m_replyContent})
    {
        press.SetEventObject(background);
        EXPECT_EQ(MainUi::Instance()->FilterEvent(press), 1) << background->GetName();
    }
    // Keys are not the filter's business: one aimed at the same background passes on untouched.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetEventObject(dialog->m_replyScrolled);
    EXPECT_EQ(MainUi::Instance()->FilterEvent(key), -1);

    // The press still points at the content panel that swallowed it a moment ago. Only the hidden
    // window makes the difference, and the event now passes.
    dialog->Hide();
    EXPECT_EQ(MainUi::Instance()->FilterEvent(press), -1);
}
