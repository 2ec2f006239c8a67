/*
 * Follows a login from the click through the version check, the platform login and the phone check
 * to its success, refusal or failure. The fixtures differ in the account data handed to the test
 * platform before it is built; the engine's answers then reach the window as status events, which
 * some tests send themselves. Modal dialogs are answered from a timer step that has to be bound
 * before the click that leads to them. Several tests finish by taking the account's LoginLock,
 * which shows that the ended attempt let go of it.
 */
#include <glib-object.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <wx/bmpbuttn.h>
#include <wx/statbmp.h>

#include "LoginWindowFixture.h"
#include "ThemeProvider.h"
#include "bus/UiModuleId.h"
#include "login/LoginStatusEvent.h"
#include "platform/LoginLock.h"

using namespace std::chrono_literals;

namespace
{
// Names of this process's children that are WebKit's web or network processes.
std::vector<std::string> WebKitChildren()
{
    std::vector<std::string> found;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        // Each process folder has a "stat" file that starts with pid, name, state and parent pid.
        // Entries that are not processes, and processes that ended since the listing, fail to read
        // and are skipped. Linux cuts the name to 15 characters, so its start is compared and not
        // the full name.
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, parent;
        // The name stands in parentheses; WebKit's have no spaces.
        if (stat >> pid >> name >> state >> parent && parent == self && name.rfind("(WebKit", 0) == 0)
            found.push_back(name);
    }
    return found;
}

// Whether a library whose file name holds `name` is mapped into this process.
bool ProcessMaps(const std::string& name)
{
    // Each line describes one mapping and ends with the file's path, so libraries loaded while the
    // program runs are found too.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

// Data() is static because it is called for the base class's constructor argument, before this
// object's own part exists.
class LoginProgress : public LoginWindowFixture
{
protected:
    LoginProgress() : LoginWindowFixture(Data()) {}
    static TestDataSet Data()
    {
        TestDataSet data = TestDataSet::Demo();
        return data;
    }

    // Hands the status straight to the window, whose handler has finished when this returns. The
    // window must be open, as the weak reference is null before Open() and after the close.
    void Report(LoginStatus status, const wxAny& value)
    {
        LoginStatusEvent event(status, value);
        window->ProcessWindowEvent(event);
    }

};

// The account demands a captcha, and "kw-login" marks the keywords that came with the login's
// answer, apart from those of a picture fetched later.
class LoginCaptcha : public LoginWindowFixture
{
protected:
    LoginCaptcha() : LoginWindowFixture(Data()) {}
    static TestDataSet Data()
    {
        TestDataSet data = TestDataSet::Demo();
        data.accounts.front().captcha = "ab12";
        data.accounts.front().captchaKeywords = "kw-login";
        return data;
    }
};

class LoginElsewhere : public LoginWindowFixture
{
protected:
    LoginElsewhere() : LoginWindowFixture(Data()) {}
    static TestDataSet Data()
    {
        TestDataSet data = TestDataSet::Demo();
        data.accounts.front().loggedInElsewhere = true;
        return data;
    }
};

class LoginLocked : public LoginWindowFixture
{
protected:
    LoginLocked() : LoginWindowFixture(Data()) {}
    static TestDataSet Data()
    {
        TestDataSet data = TestDataSet::Demo();
        data.accounts.front().locked = true;
        return data;
    }
};
}

TEST_F(LoginProgress, DemoLogsInThroughThePhoneCheckAndTheWindowCloses)
{
    LoginDialog* login = Open();
    Fill("demo", "demo1234  ");
    // A starting value that no message has, so a step that never ran is not mistaken for an empty
    // line.
    wxString lineDuringPhoneCheck = "unseen";
    WhileModal<PhoneVerifyDialog>([&](PhoneVerifyDialog&) { lineDuringPhoneCheck = Message(); });
    // Both steps are bound to the same timer and each gets every tick: one records the message
    // line, the other fills in the phone window.
    AnswerPhoneWindow("123456");
    ClickLogin();
    ASSERT_TRUE(PumpUntil([this] { return Saw(UI_MAIN_BAR, UI_CMD_LOGGED_IN); }, 60s));
    EXPECT_TRUE(Saw(UI_CHAT_WINDOW, UI_CMD_LOGGED_IN));
    EXPECT_TRUE(PumpUntil([this] { return !window; }));
    EXPECT_FALSE(ui->IsRegistered(UI_LOGIN));
    // The fixture notes the countdown when it first finds one running and the code still empty, so
    // the full starting value is expected; -1 would mean no countdown was seen.
    EXPECT_EQ(countdownSeen, PhoneVerifyDialog::DefaultCountdown);
    EXPECT_EQ(wxString(), lineDuringPhoneCheck) << "the version check had answered";
    (void)login;

    // Trailing blanks never reach the platform.
    const auto platformLogin = platform.GetKorvexServer().WaitForRequest("phone_login");
    ASSERT_TRUE(platformLogin.has_value());
    EXPECT_EQ(platformLogin->Field("password"), "demo1234");
    // The phone window's three requests carry the platform login's cookie.
    const std::string cookie = platform.GetData().accounts.front().cookie;
    for (const char* path : {"image_captcha/generate", "send_phone_code_for_im", "auth_by_phone_number_for_im"})
    {
        const auto request = platform.GetKorvexServer().WaitForRequest(path);
        ASSERT_TRUE(request.has_value()) << path;
        // Looks for the cookie inside the header and does not compare the whole header, which may
        // hold more.
        EXPECT_NE(request->Header("Cookie").find(cookie), std::string::npos) << path;
        EXPECT_EQ(request->Field("for_type"), "im") << path;
        EXPECT_EQ(request->Field("device"), "win") << path;
    }
    const auto verify = platform.GetKorvexServer().WaitForRequest("auth_by_phone_number_for_im");
    EXPECT_EQ(verify->Field("phone_confirm_code"), "123456");
    EXPECT_TRUE(platform.GetXmppServer().IsOnline("demo@im.korvex.test"));
}

TEST_F(LoginProgress, CancelledPhoneCheckReturnsToIdleAndFreesTheAccount)
{
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    // Bound before the click, so the phone window is cancelled on the first tick that finds it
    // open.
    WhileModal<PhoneVerifyDialog>([](PhoneVerifyDialog& phone) { phone.EndModal(wxID_CANCEL); });
    ClickLogin();
    ASSERT_TRUE(PumpUntil([this] { return Idle() && window->m_loginButton->GetLabel() == wxString::FromUTF8("登录"); }, 30s));
    EXPECT_TRUE(Message().empty());
    // A second lock object stands for another login on this machine. It gets "demo" only if the
    // cancelled attempt has released it.
    LoginLock other(AppFolders::RuntimeFolder());
    EXPECT_TRUE(other.Acquire("demo"));
    (void)login;
}

TEST_F(LoginProgress, AnAccountHeldByAnotherLoginIsRefusedWithTheFieldsEnabled)
{
    // Held until the end of the test, so the window's own attempt finds the account taken.
    LoginLock other(AppFolders::RuntimeFolder());
    ASSERT_TRUE(other.Acquire("demo"));
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    login->DoLogin();
    // Read without pumping events: the refusal comes within DoLogin() itself.
    EXPECT_EQ(Message(), wxString::FromUTF8("该账号已在本机登录，请勿重复登录！"));
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(login->m_password->IsEnabled());
}

TEST_F(LoginProgress, StatusesMoveTheWindowAsTheyShould)
{
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    // Puts the window in the middle of a login by hand, without any request, so the statuses below
    // have a state to change or keep.
    login->SetLoggingIn(true);
    login->EnableInput(false, true);
    // A step on the way, not an end: the button has to stay disabled with its progress text.
    Report(LOGIN_PHONE_PASSED, wxAny(33));
    EXPECT_FALSE(login->m_loginButton->IsEnabled());
    EXPECT_EQ(login->m_loginButton->GetLabel(), wxString::FromUTF8("正在登录…"));

    Report(LOGIN_NEED_CAPTCHA, wxAny(wxString("kw-9")));
    EXPECT_EQ(login->GetCaptchaKeywords(), "kw-9");
    // The keywords are kept twice, in the window and in the session's login record, and both must
    // follow the status.
    EXPECT_EQ(Record().GetCaptcha_keywords(), "kw-9");

    Report(LOGIN_FAILED, wxAny(wxString::FromUTF8("未知错误")));
    EXPECT_EQ(Message(), wxString::FromUTF8("未知错误"));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(login->m_loginButton->GetLabel(), wxString::FromUTF8("登录"));

    // A picture that could not be fetched shows the placeholder; the row stays from now on.
    Report(LOGIN_CAPTCHA_IMAGE, wxAny(wxNullImage));
    EXPECT_TRUE(login->m_captchaRow->IsShown());
    EXPECT_EQ(login->m_captchaPicture->GetBitmap().GetSize(),
              ThemeProvider::Instance()->GetBitmap(ThemeBitmap::CaptchaPlaceholder).GetSize());
    // The row is visible now and its field empty, so the click ends at the field checks.
    ClickLogin();
    EXPECT_EQ(Message(), wxString::FromUTF8("请输入验证码"));

    Report(LOGIN_LOCKED, wxAny(wxString::FromUTF8("账户已被锁定")));
    EXPECT_EQ(Message(), wxString::FromUTF8("账户已被锁定"));
    EXPECT_TRUE(login->m_recoveryLink->IsShown());
}

TEST_F(LoginProgress, AStatusQueuedAfterTheWindowClosedIsDropped)
{
    LoginDialog* login = Open();
    // The callback is held on its own and outlives the window, as it does for an engine thread
    // that reports late.
    const IMClient::LoginCallback report = login->StatusCallback();
    // One report queued while the window lives, one from an engine thread after it went.
    report(LOGIN_FAILED, wxAny(wxString("queued")));
    UiParam close({UI_LOGIN, UI_CMD_CLOSE});
    ui->Dispatch(&close);
    ASSERT_TRUE(PumpUntil([this] { return !window; }));
    std::thread late([report] { report(LOGIN_CAPTCHA_IMAGE, wxAny(wxImage(8, 8))); });
    // Joined before pumping, so the late report has been made by the time the events run.
    late.join();
    int rounds = 0;
    // The condition turns true at its 21st call, which leaves the event loop time to handle what
    // is queued. The test passes if neither report reaches the destroyed window.
    EXPECT_TRUE(PumpUntil([&rounds] { return ++rounds > 20; }));
}

TEST_F(LoginCaptcha, ACaptchaDemandShowsTheRowWithThePictureAndTheRequestsGoToTheLoginServer)
{
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    ClickLogin();
    // Both parts are needed: the row shows the demand arrived, and Idle() shows the fields were
    // given back for the captcha to be typed.
    ASSERT_TRUE(PumpUntil([&] { return login->m_captchaRow->IsShown() && Idle(); }, 30s));
    EXPECT_EQ(login->GetCaptchaKeywords(), "kw-login");
    EXPECT_EQ(Message(), wxString::FromUTF8("请输入验证码"));
    // A click on the picture asks for another one and loads it.
    login->RequestCaptcha();
    const auto request = platform.GetKorvexServer().WaitForRequest("image_captcha/generate");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->Field("for_type"), "im");
    EXPECT_EQ(request->Field("device"), "win");
    EXPECT_EQ(request->Field("v"), "1");
    // New keywords that differ from "kw-login" prove that the second picture was taken in and not
    // just asked for.
    EXPECT_TRUE(PumpUntil([&] { return login->GetCaptchaKeywords().StartsWith("kw-") &&
                                       login->GetCaptchaKeywords() != "kw-login"; }));
}

TEST_F(LoginElsewhere, TheQuestionCancelledFreesTheAccountForAnotherTry)
{
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    // The phone check comes before the question, so it has to be passed first. Each step reacts
    // only to its own dialog type, so the two can share the timer.
    AnswerPhoneWindow("123456");
    int asked = 0;
    WhileModal<UserTipDialog>([&asked](UserTipDialog& question) {
        ++asked;
        question.EndModal(wxID_CANCEL);
    });
    ClickLogin();
    // The count keeps the wait from ending on an enabled button before the question was ever
    // asked.
    ASSERT_TRUE(PumpUntil([&] { return asked > 0 && window->m_loginButton->IsEnabled(); }, 60s));
    EXPECT_EQ(login->m_loginButton->GetLabel(), wxString::FromUTF8("登录"));
    LoginLock other(AppFolders::RuntimeFolder());
    EXPECT_TRUE(other.Acquire("demo"));
}

TEST_F(LoginLocked, ALockedAccountShowsThePlatformsTextAndTheRecoveryLink)
{
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    ClickLogin();
    // The link serves as the signal, because it appears for a locked account and the message line
    // also changes on the way there.
    ASSERT_TRUE(PumpUntil([&] { return login->m_recoveryLink->IsShown(); }, 30s));
    EXPECT_EQ(Message(), wxString::FromUTF8("账户已被锁定，请稍后再试"));
    EXPECT_TRUE(Idle());
}

// WebKit's libraries take seconds to load: they load while the login waits for the server, on a
// thread of their own, rather than at the program's start or in the first burst of buyers'
// messages. The engine's own start, which only the UI thread may do, waits until the login is
// through: the phone check or the login's answer do not wait behind it.
TEST_F(LoginLocked, TheWebLibrariesLoadWhileTheLoginWaitsAndTheEngineWaitsForItsEnd)
{
    // The lookup gives 0 until the type is registered with GLib, and asking neither loads nor
    // starts WebKit.
    const auto engineStarted = [] { return g_type_from_name("WebKitWebContext") != 0; };
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    // This and the next check look at the whole process, so they hold only if no earlier test in
    // it has loaded WebKit.
    EXPECT_FALSE(ProcessMaps("libwebkit2gtk")) << "WebKit was loaded before the login";
    ASSERT_FALSE(engineStarted());
    ClickLogin();
    EXPECT_TRUE(PumpUntil([] { return ProcessMaps("libwebkit2gtk"); }, 30s)) << "WebKit was not loaded";
    // The locked account ends the attempt without a login, so the engine must still be untouched
    // after this wait.
    EXPECT_TRUE(PumpUntil([&] { return login->m_recoveryLink->IsShown(); }, 30s));
    EXPECT_FALSE(engineStarted()) << "the engine started on the UI thread while the login waited";
    // Loading the libraries loads no page: no web or network process runs for it.
    EXPECT_EQ(WebKitChildren(), std::vector<std::string>{});
}

TEST_F(LoginProgress, AFailedVersionCheckOffersHelpAndKeepsTheFields)
{
    // Only the first version check gets the 500; the second press gets the platform's normal
    // answer.
    platform.GetIMServer().AnswerOnce("im/versioninfo/checkversionupdate", CannedReply::Raw(500, "busy"));
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    ClickLogin();
    ASSERT_TRUE(PumpUntil([&] { return login->m_helpButton->IsShown(); }));
    EXPECT_EQ(Message(), wxString::FromUTF8("版本检测失败，暂时无法连接服务器"));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(login->m_account->GetValue(), "demo");
    EXPECT_EQ(login->m_password->GetValue(), "demo1234");
    // Pressing the button again repeats the check, and this time the login goes on.
    WhileModal<PhoneVerifyDialog>([](PhoneVerifyDialog& phone) { phone.EndModal(wxID_CANCEL); });
    ClickLogin();
    // Polls the recorded requests while events are pumped, because the window has to handle the
    // version check's answer before the login goes on.
    EXPECT_TRUE(PumpUntil([this] {
        for (const RecordedRequest& request : platform.GetKorvexServer().GetRequests())
            if (request.path == "phone_login")
                return true;
        return false;
    }));
}

TEST_F(LoginProgress, ALoginServerThatAnswersTooLateGivesTheInputsBackAsTyped)
{
    // Replaces the fixture's ten seconds, so the test waits about one second for the timeout. The
    // client is a shared instance, and the next SetUp sets the ten seconds again.
    client->SetHttpTimeout(std::chrono::seconds(1));
    CannedReply late = CannedReply::Raw(200, "{}", "application/json");
    // The reply waits behind a gate that the test keeps no handle to and never opens, so the
    // client's timeout has to end the request.
    platform.GetKorvexServer().Answer("phone_login", late.HeldBy(std::make_shared<ReplyGate>()));
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    ClickLogin();
    // The version check's own text is left out of the wait, as it is a progress line and not the
    // outcome.
    ASSERT_TRUE(PumpUntil([&] { return Idle() && !Message().empty() && Message() != wxString::FromUTF8("版本检测中......"); }, 30s));
    EXPECT_EQ(login->m_loginButton->GetLabel(), wxString::FromUTF8("登录"));
    EXPECT_EQ(login->m_account->GetValue(), "demo");
    EXPECT_EQ(login->m_password->GetValue(), "demo1234");
    LoginLock other(AppFolders::RuntimeFolder());
    EXPECT_TRUE(other.Acquire("demo"));
}
