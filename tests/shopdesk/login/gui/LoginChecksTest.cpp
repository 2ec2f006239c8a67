/*
 * Drives the real login window through the fixture: open it, fill the fields, click, then read the
 * message line and the state of the controls. Most answers are checked straight after the click
 * without pumping events, so the window has to give them within the click itself. The fixture has
 * already parsed a good "im.cfg", so a test that needs a damaged one overwrites the file and
 * parses it again before opening the window.
 */
#include "LoginWindowFixture.h"

#include "bus/AppExitEvent.h"
#include <wx/eventfilter.h>
#include "QueuedExits.h"
#include <wx/dcclient.h>
#include <wx/stattext.h>

namespace
{
struct CheckCase
{
    const char* account;
    const char* password;
    bool captchaShown;
    const char* captcha;
    const char* message;
};

class LoginChecks : public LoginWindowFixture
{
};
}

// The checks themselves are LoginFieldChecks' cases: here the window hands them its fields,
// the captcha row's state included, and shows their answer.
TEST_F(LoginChecks, ALoginClickShowsWhatTheFieldChecksAnswer)
{
    const CheckCase cases[] = {
        {"", "", false, "", "请填写账号和密码"},
        {"demo", "secret", true, "", "请输入验证码"},
    };
    for (const CheckCase& check : cases)
    {
        SCOPED_TRACE(std::string(check.account) + "/" + check.password + "/" + check.captcha);
        LoginDialog* login = Open();
        ASSERT_NE(login, nullptr);
        Fill(wxString::FromUTF8(check.account), wxString::FromUTF8(check.password));
        // The row is shown or hidden by hand, since no platform answer has asked for a captcha
        // here. Its visibility is what tells the checks whether an empty captcha counts.
        login->m_captchaRow->Show(check.captchaShown);
        login->m_captcha->ChangeValue(wxString::FromUTF8(check.captcha));
        ClickLogin();
        EXPECT_EQ(Message(), wxString::FromUTF8(check.message));
        UiParam close({UI_LOGIN, UI_CMD_CLOSE});
        ui->Dispatch(&close);
        // The weak reference turns null once the window is destroyed. Waiting for that gives the
        // next row a new window instead of the old one with its leftover text.
        ASSERT_TRUE(PumpUntil([this] { return !window; }));
    }
}

TEST_F(LoginChecks, AnAccountCheckShowsItsWarningAndKeepsTheAccountValid)
{
    LoginDialog* login = Open();
    for (const auto& [account, message] : {std::pair<const char*, const char*>{"12345", "手机号格式错误"},
                                           {"", "请填写账号名或手机号"}})
    {
        login->m_account->ChangeValue(wxString::FromUTF8(account));
        // The expected result is true for "12345", which is only warned about, and false for the
        // empty account.
        EXPECT_EQ(login->CheckAccount(true), *account != '\0') << account;
        EXPECT_EQ(Message(), wxString::FromUTF8(message)) << account;
    }
}

TEST_F(LoginChecks, AFiveDigitAccountStillStartsTheVersionCheckWithoutAToken)
{
    LoginDialog* login = Open();
    Fill("12345", "secret");
    ClickLogin();
    EXPECT_EQ(Message(), wxString::FromUTF8("版本检测中......"));
    EXPECT_FALSE(login->m_account->IsEnabled());
    const auto check = platform.GetIMServer().WaitForRequest("im/versioninfo/checkversionupdate");
    ASSERT_TRUE(check.has_value());
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"device", "1"}, {"type", "2"}, {"version", "2.2.0_20160630_rc"}, {"api-version", "2"}};
    // Compares the whole list, names, values and order, so an added token field would fail here.
    EXPECT_EQ(check->Fields(), sent);
}

TEST_F(LoginChecks, ADamagedServerConfigurationIsNamedInsteadOfBlamingTheNetwork)
{
    TestFolders::WriteFile("im.cfg", "{\"korvexHttp\": {\"server\": ");
    // The configuration is a shared instance that still holds the good file from SetUp; without
    // this second parse the damage would go unnoticed.
    ClientConfig::Instance()->ParseFile("im.cfg");
    LoginDialog* login = Open();
    Fill("demo", "secret");
    ClickLogin();
    EXPECT_EQ(Message(), wxString::FromUTF8("配置文件“im.cfg”缺失或已损坏，无法连接服务器"));
    EXPECT_TRUE(login->m_account->IsEnabled());
    // With no request recorded and the account field still enabled, the attempt ended before the
    // version check.
    EXPECT_TRUE(platform.GetIMServer().GetRequests().empty());
}

// The line was made for an empty text before its font was set: "keys.cfg" read "kevs.cfa".
TEST_F(LoginChecks, TheMessageLineIsAsTallAsItsFontDescendersIncluded)
{
    TestFolders::WriteFile("im.cfg", "{");
    ClientConfig::Instance()->ParseFile("im.cfg");
    LoginDialog* login = Open();
    Fill("demo", "secret");
    ClickLogin();
    ASSERT_EQ(Message(), wxString::FromUTF8("配置文件“im.cfg”缺失或已损坏，无法连接服务器"));
    wxStaticText* line = login->m_message;
    // The height is read only once the line is on screen.
    ASSERT_TRUE(PumpUntil([&] { return line->IsShownOnScreen(); }));
    wxClientDC dc(line);
    dc.SetFont(line->GetFont());
    int textHeight = 0;
    int descent = 0;
    dc.GetTextExtent(Message(), nullptr, &textHeight, &descent);
    // Guards the test itself: with no descent the height comparisons would say nothing about
    // descenders.
    ASSERT_GT(descent, 0);
    EXPECT_GE(line->GetSize().GetHeight(), dc.GetFontMetrics().height);
    EXPECT_GE(line->GetSize().GetHeight(), textHeight);
}

TEST_F(LoginChecks, OptionsFollowEachOther)
{
    LoginDialog* login = Open();
    // The event is sent by hand after each SetValue, so the handler finds the box in its new
    // state. Ticking automatic login ticks the remembered password, and clearing the remembered
    // password clears automatic login.
    wxCommandEvent toggle(wxEVT_CHECKBOX);
    login->m_autoLogin->SetValue(true);
    login->m_autoLogin->ProcessWindowEvent(toggle);
    EXPECT_TRUE(login->m_rememberPassword->IsChecked());
    login->m_rememberPassword->SetValue(false);
    login->m_rememberPassword->ProcessWindowEvent(toggle);
    EXPECT_FALSE(login->m_autoLogin->IsChecked());
}

namespace
{
// Alt+F4 on the login window: a hidden one would leave the program with no window at all.
TEST_F(LoginChecks, ACloseRequestFromTheDesktopEndsTheProgramAsTheCaptionCloseDoes)
{
    LoginDialog* login = Open();
    ASSERT_NE(nullptr, login);
    QueuedExits exits;
    // Close(false) sends a close event that may be vetoed, and false comes back when it was. The
    // exit is only queued at that point, so pending events are run before it is counted.
    EXPECT_FALSE(login->wxWindow::Close(false));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(1, exits.count);
    EXPECT_TRUE(login->IsShown()) << "shown until the exit closes it";
}
} // namespace
