#include "SettingsWindowFixture.h"

#include "HtmlPanel.h"
#include "ReadmePanel.h"
#include "ShapedRadioButton.h"
#include "ShortcutPhrasePanel.h"
#include "WebPage.h"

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
    SettingsDialog* dialog = Open(SettingsDialog::DefaultLoadingDelayMs, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SettingsDialog::DefaultLoadingDelayMs, 300);
    EXPECT_EQ(dialog->GetLoadingDelay(), 300);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsContentShown());
    EXPECT_EQ(dialog->m_loadingLabel->GetLabelText(), Utf8("设置信息加载中。。。"));
    ASSERT_TRUE(SettingsPump([&] { return dialog->IsContentShown(); }));
    // Both loads go out at once, so the server may take them in either order.
    std::vector<std::string> paths = SettingsPaths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{GetNotices, GetShunt}));
    EXPECT_NE(dialog->GetPhrasePanel(), nullptr);
    EXPECT_EQ(dialog->GetNoticeSection().GetChecks().size(), platform->GetData().noticeSettings.size());
}

TEST_F(OpeningTest, AFilledNoticeStoreLeavesOnlyTheDistributionToLoadAndASecondOpeningAsksNoNotices)
{
    Open();
    ASSERT_EQ(Requests(GetNotices).size(), 1u);
    SettingsDialog* again = Reopen();
    ASSERT_NE(again, nullptr);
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
        MainUi::Instance()->GetMessageNoticeManager().SetHasData(false);
        platform->GetIMServer().AnswerOnce(c.path, Failure("分组不存在"));
        SettingsDialog* dialog = Open(1, false);
        ASSERT_TRUE(SettingsPump([&] { return dialog->m_loadingLabel->GetLabelText().EndsWith(Utf8("分组不存在")); }))
            << c.path;
        EXPECT_TRUE(dialog->m_loadingLabel->GetLabelText().StartsWith(Utf8(c.prefix)))
            << dialog->m_loadingLabel->GetLabelText();
        // The other load answered too; the content still waits for both.
        ASSERT_TRUE(SettingsPump([&] { return SettingsPaths().size() >= 2; }));
        wxTheApp->Yield(true);
        EXPECT_FALSE(dialog->IsContentShown());
        UiParam close(UI_SETTINGS, UI_CMD_CLOSE);
        MainUi::Instance()->Dispatch(&close);
        ASSERT_TRUE(SettingsPump([this] { return !window; }));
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
    for (const Case& c : cases)
    {
        for (const auto& setting : c.stored)
            Stored().SetSetting(Utf8(setting.first), Utf8(setting.second));
        SettingsDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_logonStatusChoice->GetSelection(), c.presence) << c.name;
        EXPECT_EQ(dialog->m_busyMinutesChoice->GetSelection(), c.minutes) << c.name;
        EXPECT_EQ(dialog->m_remindOnAccessRadio->GetValue(), c.onAccess) << c.name;
        EXPECT_NE(dialog->m_remindOnMessageRadio->GetValue(), c.onAccess) << c.name;
        EXPECT_EQ(dialog->m_busyMsgText->GetValue(), Utf8(c.busyText)) << c.name;
        EXPECT_EQ(dialog->m_awayMsgText->GetValue(), Utf8("抱歉，对方暂时不在线，可能无法立即回复您的消息。")) << c.name;
        UiParam close(UI_SETTINGS, UI_CMD_CLOSE);
        MainUi::Instance()->Dispatch(&close);
        ASSERT_TRUE(SettingsPump([this] { return !window; }));
    }
}

// The login window's saved presence of this account wins; an account differing only in letter
// case is another account.
TEST_F(OpeningTest, ARecentLoginOfTheSameNameDecidesThePresence)
{
    Stored().SetSetting(UserSettings::logonStatus, "1");
    // As the login window names the account it signed in with.
    UserManager::Instance()->GetCurrentUser()->SetLoginName("demo");
    LoginUserInfo other;
    other.SetUserName("Demo");
    other.SetLoginStatus(2);
    UserManager::Instance()->UpdateLastLoginUser(other);
    SettingsDialog* dialog = Open();
    EXPECT_EQ(dialog->m_logonStatusChoice->GetSelection(), 0);
    EXPECT_EQ(Stored().GetSetting(UserSettings::logonStatus), "1");
    Reopen();
    LoginUserInfo same;
    same.SetUserName("demo");
    same.SetLoginStatus(3);
    UserManager::Instance()->UpdateLastLoginUser(same);
    dialog = Reopen();
    EXPECT_EQ(dialog->m_logonStatusChoice->GetSelection(), 2);
}

TEST_F(OpeningTest, TheTitleIsTheMerchantsNameAndThePageAndFollowsThePages)
{
    SettingsDialog* dialog = Open();
    const wxString name = UserManager::Instance()->GetCurrentUser()->GetDisplayName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(dialog->GetTitle(), name + " " + Utf8("基本设置"));
    const std::pair<SettingsDialog::Page, const char*> pages[] = {{SettingsDialog::PAGE_REMIND, "消息提醒"},
                                                                   {SettingsDialog::PAGE_REPLY, "自动回复"},
                                                                   {SettingsDialog::PAGE_PHRASES, "快捷短语"},
                                                                   {SettingsDialog::PAGE_USAGE, "使用说明"},
                                                                   {SettingsDialog::PAGE_BASIC, "基本设置"}};
    for (const auto& page : pages)
    {
        dialog->SelectPage(page.first);
        EXPECT_EQ(dialog->GetTitle(), name + " " + Utf8(page.second));
    }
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
    auto value = [&](const wxString& script) {
        wxString result;
        html->GetPage()->RunScript(script, &result);
        return result;
    };
    ASSERT_TRUE(SettingsPump([&] { return value("document.readyState") == "complete"; }));
    value("document.body.style.minHeight = '5000px'; window.scrollTo(0, 1200); 'scrolled'");
    ASSERT_TRUE(SettingsPump([&] { return value("String(window.scrollY)") != "0"; }));
    dialog->SelectPage(SettingsDialog::PAGE_BASIC);
    dialog->SelectPage(SettingsDialog::PAGE_USAGE);
    EXPECT_TRUE(SettingsPump([&] { return value("String(window.scrollY)") == "0"; }));
}
