// A merchant who works from the keyboard, on a desktop with a window manager (openbox): the
// login with its phone check, the settings window, a message box and the quit question, each
// driven by key presses only (the settings are opened with the pointer, from the bar's gear).
// The case leaves screenshots of its steps in its folder.
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const KeyboardDemoJid = "demo@im.korvex.test";
constexpr int KeyboardPhoneWidth = 470;
constexpr int KeyboardPhoneHeight = 360;
constexpr int KeyboardSettingsWidth = 754;
constexpr int KeyboardSettingsHeight = 600;
constexpr int KeyboardSaveX = 625;
constexpr int KeyboardSaveY = 584;
constexpr int KeyboardBoxWidth = 470;
constexpr int KeyboardBoxHeight = 240;
constexpr int KeyboardQuestionWidth = 330;
constexpr int KeyboardQuestionHeight = 160;

// The shown window of that size once the desktop has given it the keyboard; 0 after the wait.
EndToEnd::WindowId KeyboardActiveWindowSized(EndToEnd& e2e, int width, int height)
{
    EndToEnd::WindowId window = 0;
    WaitUntil([&] {
        window = VisibleWindowSized(e2e, width, height);
        return window != 0 && ActiveWindow(e2e) == window;
    }, 30s);
    return window != 0 && ActiveWindow(e2e) == window ? window : 0;
}

bool KeyboardWindowGone(EndToEnd& e2e, int width, int height)
{
    return WaitUntil([&] { return VisibleWindowSized(e2e, width, height) == 0; }, 30s);
}

size_t KeyboardSaves(EndToEnd& e2e, const std::string& path)
{
    size_t count = 0;
    for (const RecordedRequest& request : e2e.Platform().GetIMServer().GetRequests())
        count += request.path == path ? 1 : 0;
    return count;
}

// The gear of the bar, pressed until the settings window shows its content (the save button
// drawn red); 0 when it did not.
EndToEnd::WindowId KeyboardOpenSettings(EndToEnd& e2e)
{
    EndToEnd::WindowId settings = 0;
    for (int press = 0; press < 3 && settings == 0; ++press)
    {
        if (const auto bar = WaitForWindowSized(e2e, MainBar::Width, MainBar::Height))
            ClickAt(e2e, bar->x + 155, bar->y + 70, 1);
        WaitUntil([&] { return (settings = VisibleWindowSized(e2e, KeyboardSettingsWidth, KeyboardSettingsHeight)) != 0; }, 10s);
    }
    if (settings == 0)
        return 0;
    const bool loaded = WaitUntil([&] {
        const EndToEnd::Geometry window = e2e.WindowGeometry(settings);
        const EndToEnd::Colour save = e2e.ScreenPixel(window.x + KeyboardSaveX - 30, window.y + KeyboardSaveY);
        return save.red > 180 && save.green < 120;
    }, 30s);
    return loaded ? KeyboardActiveWindowSized(e2e, KeyboardSettingsWidth, KeyboardSettingsHeight) : 0;
}
} // namespace

TEST(KeyboardEndToEnd, LoginSettingsMessageBoxAndQuitQuestionFromTheKeyboard)
{
    EndToEnd e2e;
    ASSERT_TRUE(StartWindowManager(e2e)) << "no window manager";
    e2e.StartPlatform();
    ChildProcess& program = e2e.StartShopdesk();
    ASSERT_NE(e2e.FindWindow("^Shopdesk$", 90s), 0u) << "no login window";

    // The login window: the account field has the keyboard, Tab leads to the password, Enter logs in.
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(e2e) == e2e.FindWindow("^Shopdesk$", 1s); }, 30s))
        << "the login window never had the keyboard";
    e2e.Type("demo");
    e2e.Key("Tab");
    e2e.Type("demo1234");
    e2e.Key("Return");
    ASSERT_TRUE(e2e.Platform().GetKorvexServer().WaitForRequest("phone_login", 30s).has_value()) << "Enter logged nobody in";

    // The phone check: typing goes to the picture's field, Tab and space ask for the code, the
    // code's field takes the keyboard and Enter submits.
    ASSERT_NE(KeyboardActiveWindowSized(e2e, KeyboardPhoneWidth, KeyboardPhoneHeight), 0u) << "no phone check with the keyboard";
    ASSERT_TRUE(e2e.Platform().GetKorvexServer().WaitForRequest("image_captcha/generate", 30s).has_value());
    Screenshot(e2e, "1-phone-check");
    e2e.Type("x7k2");
    e2e.Key("Tab");
    e2e.Key("space");
    const auto codeAsked = e2e.Platform().GetKorvexServer().WaitForRequest("send_phone_code_for_im", 30s);
    ASSERT_TRUE(codeAsked.has_value()) << "space did not press \"获取验证码\"";
    EXPECT_EQ(codeAsked->Field("content"), "x7k2");
    // The field takes the keyboard once the answer is in: the countdown stands where the button was.
    // The answer also asks for a fresh picture, and "提交" stays greyed until it is drawn: Enter
    // waits for the picture to be fetched, as the merchant waits for the button.
    ASSERT_TRUE(WaitUntil([&] { return DemoLoginRequests(e2e, "image_captcha/generate") >= 2; }, 30s));
    ASSERT_TRUE(WaitUntil([&] { return DemoLoginRequests(e2e, "captcha.png") >= 2; }, 30s)) << "no fresh picture";
    e2e.Type("123456");
    Screenshot(e2e, "2-code-typed");
    e2e.Key("Return");
    ASSERT_TRUE(KeyboardWindowGone(e2e, KeyboardPhoneWidth, KeyboardPhoneHeight)) << "Enter did not submit the code";
    ASSERT_TRUE(e2e.Platform().GetXmppServer().WaitForOnline(KeyboardDemoJid, 30s)) << "not online";
    ASSERT_NE(WaitForMainBar(e2e), 0u);

    // The settings: Escape closes them without a word to the server.
    ASSERT_NE(KeyboardOpenSettings(e2e), 0u) << "no settings window with the keyboard";
    Screenshot(e2e, "3-settings");
    e2e.Key("Escape");
    ASSERT_TRUE(KeyboardWindowGone(e2e, KeyboardSettingsWidth, KeyboardSettingsHeight)) << "Escape left the settings open";
    EXPECT_EQ(KeyboardSaves(e2e, "im/user/updateUserSetting"), 0u);

    // Again: "开机自动启动" has the keyboard; three Tabs lead past the presence choice and "不使用电脑" to
    // "咨询转入时询问我是否接受"; space ticks it and Enter saves. The platform refuses the save, and
    // the message box that tells it is closed by Enter on its button.
    e2e.Platform().GetIMServer().Answer("im/user/updateUserSetting",
                                        CannedReply::Envelope(500, web::json::value::object(), "busy"));
    ASSERT_NE(KeyboardOpenSettings(e2e), 0u);
    e2e.Key("Tab Tab Tab space");
    Screenshot(e2e, "4-settings-ticked");
    e2e.Key("Return");
    const auto saved = e2e.Platform().GetIMServer().WaitForRequest("im/user/updateUserSetting", 30s);
    ASSERT_TRUE(saved.has_value()) << "Enter did not save";
    EXPECT_EQ(saved->Field("isAskAbout"), "1");
    ASSERT_NE(KeyboardActiveWindowSized(e2e, KeyboardBoxWidth, KeyboardBoxHeight), 0u) << "no message box with the keyboard";
    Screenshot(e2e, "5-message-box");
    e2e.Key("Escape");
    EXPECT_NE(VisibleWindowSized(e2e, KeyboardBoxWidth, KeyboardBoxHeight), 0u) << "Escape closed the message box";
    e2e.Key("Return");
    ASSERT_TRUE(KeyboardWindowGone(e2e, KeyboardBoxWidth, KeyboardBoxHeight)) << "Enter did not press \"确定\"";

    // Alt+F4 on the bar asks to quit: Tab then Enter is "取消", Enter alone "确定".
    const EndToEnd::WindowId bar = WaitForMainBar(e2e);
    ASSERT_NE(bar, 0u);
    e2e.RunTool("xdotool", {"windowactivate", "--sync", std::to_string(bar)});
    e2e.Key("alt+F4");
    ASSERT_NE(KeyboardActiveWindowSized(e2e, KeyboardQuestionWidth, KeyboardQuestionHeight), 0u) << "no quit question with the keyboard";
    Screenshot(e2e, "6-quit-question");
    e2e.Key("Tab Return");
    ASSERT_TRUE(KeyboardWindowGone(e2e, KeyboardQuestionWidth, KeyboardQuestionHeight));
    ASSERT_FALSE(program.WaitForExit(0ms).has_value()) << "\"取消\" quit the program";
    e2e.RunTool("xdotool", {"windowactivate", "--sync", std::to_string(bar)});
    e2e.Key("alt+F4");
    ASSERT_NE(KeyboardActiveWindowSized(e2e, KeyboardQuestionWidth, KeyboardQuestionHeight), 0u);
    e2e.Key("Return");
    const auto exit = program.WaitForExit(60s);
    ASSERT_TRUE(exit.has_value()) << "Enter did not quit";
    EXPECT_TRUE(exit->Succeeded());
}
