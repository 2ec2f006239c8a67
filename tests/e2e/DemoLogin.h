#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EndToEnd.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

// The shown window of that size (a window titled in Chinese is not found by name here).
inline EndToEnd::WindowId VisibleWindowSized(EndToEnd& e2e, int width, int height)
{
    return VisibleWindowWhere(e2e, "--class", ".", [&](const EndToEnd::Geometry& geometry) {
        return geometry.width == width && geometry.height == height;
    });
}

// How many requests to `path` the platform's login server has recorded.
inline size_t DemoLoginRequests(EndToEnd& e2e, const std::string& path)
{
    size_t count = 0;
    for (const RecordedRequest& request : e2e.Platform().GetKorvexServer().GetRequests())
        count += request.path == path ? 1 : 0;
    return count;
}

// The phone verification window's size and its "提交" button.
constexpr int DemoPhoneCheckWidth = 470;
constexpr int DemoPhoneCheckHeight = 360;
constexpr int DemoPhoneCheckSubmitX = 80;
constexpr int DemoPhoneCheckSubmitY = 323;

// Fills the shown phone check the platform asks for at every login of the demo account: any
// letters for the picture, then the platform's code; answers whether the platform sent both. The
// counts tell this login's requests from those of earlier logins in the case.
inline bool FillDemoPhoneCheck(EndToEnd& e2e, EndToEnd::WindowId phone, size_t captchasBefore, size_t codesBefore)
{
    using namespace std::chrono_literals;
    if (!WaitUntil([&] { return DemoLoginRequests(e2e, "image_captcha/generate") > captchasBefore; }, 30s))
        return false;
    e2e.Focus(phone);
    e2e.Click(phone, 100, 165);
    e2e.Type("x7k2");
    e2e.Click(phone, 355, 165);
    if (!WaitUntil([&] { return DemoLoginRequests(e2e, "send_phone_code_for_im") > codesBefore; }, 30s))
        return false;
    e2e.Click(phone, 100, 250);
    e2e.Type("123456");
    return true;
}

// Answers the phone check: filled, then submitted.
inline void AnswerDemoPhoneCheck(EndToEnd& e2e, size_t captchasBefore, size_t codesBefore)
{
    using namespace std::chrono_literals;
    EndToEnd::WindowId phone = 0;
    ASSERT_TRUE(WaitUntil([&] {
        return (phone = VisibleWindowSized(e2e, DemoPhoneCheckWidth, DemoPhoneCheckHeight)) != 0;
    }, 30s)) << "no phone verification window";
    ASSERT_TRUE(FillDemoPhoneCheck(e2e, phone, captchasBefore, codesBefore));
    // "提交", pressed again while the window stays: under load a press can be lost.
    for (int press = 0; press < 3 && VisibleWindowSized(e2e, DemoPhoneCheckWidth, DemoPhoneCheckHeight) != 0; ++press)
    {
        e2e.Click(phone, DemoPhoneCheckSubmitX, DemoPhoneCheckSubmitY);
        WaitUntil([&] { return VisibleWindowSized(e2e, DemoPhoneCheckWidth, DemoPhoneCheckHeight) == 0; }, 15s);
    }
}

// The account box and the password field, as the window lays them out.
inline void TypeDemoAccount(EndToEnd& e2e, EndToEnd::WindowId login)
{
    e2e.Click(login, 150, 170);
    e2e.Type("demo");
    e2e.Click(login, 150, 213);
    e2e.Type("demo1234");
}

// Types the demo account into the login window and answers the phone check.
inline void LogInAsDemo(EndToEnd& e2e, EndToEnd::WindowId login)
{
    using namespace std::chrono_literals;
    const size_t captchas = DemoLoginRequests(e2e, "image_captcha/generate");
    const size_t codes = DemoLoginRequests(e2e, "send_phone_code_for_im");
    TypeDemoAccount(e2e, login);
    e2e.Key("Return");

    const auto platformLogin = e2e.Platform().GetKorvexServer().WaitForRequest("phone_login", 30s);
    ASSERT_TRUE(platformLogin.has_value()) << "the login did not start";
    EXPECT_EQ(platformLogin->Field("phone_number"), "demo");
    AnswerDemoPhoneCheck(e2e, captchas, codes);
}

// The opening of most cases: the platform and the program started, the demo account logged in
// at the login window and online on the platform. Answers the program, or null after a failure.
inline ChildProcess* StartLoggedInAsDemo(EndToEnd& e2e, const std::vector<std::string>& arguments = {})
{
    using namespace std::chrono_literals;
    e2e.StartPlatform();
    ChildProcess& program = e2e.StartShopdesk(arguments);
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    EXPECT_NE(login, 0u) << "no login window";
    if (login == 0)
        return nullptr;
    LogInAsDemo(e2e, login);
    const bool online = e2e.Platform().GetXmppServer().WaitForOnline("demo@im.korvex.test", 30s);
    EXPECT_TRUE(online) << "the merchant is not online";
    return online && !::testing::Test::HasFatalFailure() ? &program : nullptr;
}

// After a logout the login window keeps the account: the password and the phone check again.
inline void LogInAgainAsDemo(EndToEnd& e2e, EndToEnd::WindowId login)
{
    using namespace std::chrono_literals;
    const size_t captchas = DemoLoginRequests(e2e, "image_captcha/generate");
    const size_t codes = DemoLoginRequests(e2e, "send_phone_code_for_im");
    const size_t logins = DemoLoginRequests(e2e, "phone_login");
    e2e.Focus(login);
    e2e.Click(login, 150, 213);
    e2e.Type("demo1234");
    e2e.Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return DemoLoginRequests(e2e, "phone_login") > logins; }, 30s))
        << "the login did not start";
    AnswerDemoPhoneCheck(e2e, captchas, codes);
}
