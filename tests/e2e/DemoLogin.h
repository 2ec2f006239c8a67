#pragma once

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "EndToEnd.h"
#include "WaitUntil.h"

// The shown window of that size (a window titled in Chinese is not found by name here).
inline EndToEnd::WindowId VisibleWindowSized(EndToEnd& e2e, int width, int height)
{
    std::string found;
    try
    {
        found = e2e.RunTool("xdotool", {"search", "--onlyvisible", "--class", "."});
    }
    catch (const std::exception&)
    {
        return 0;  // nothing shown yet
    }
    std::istringstream ids(found);
    for (std::string line; std::getline(ids, line);)
    {
        if (line.empty())
            continue;
        const EndToEnd::WindowId id = std::stoul(line);
        try
        {
            const EndToEnd::Geometry geometry = e2e.WindowGeometry(id);
            if (geometry.width == width && geometry.height == height)
                return id;
        }
        catch (const std::exception&)
        {
            // gone meanwhile
        }
    }
    return 0;
}

// How many requests to `path` the platform's login server has recorded.
inline size_t DemoLoginRequests(EndToEnd& e2e, const std::string& path)
{
    size_t count = 0;
    for (const RecordedRequest& request : e2e.Platform().GetKorvexServer().GetRequests())
        count += request.path == path ? 1 : 0;
    return count;
}

// Answers the phone check the platform asks for at every login of the demo account: any letters
// for the picture, then the platform's code. The counts tell this login's requests from those
// of earlier logins in the case.
inline void AnswerDemoPhoneCheck(EndToEnd& e2e, size_t captchasBefore, size_t codesBefore)
{
    using namespace std::chrono_literals;
    EndToEnd::WindowId phone = 0;
    ASSERT_TRUE(WaitUntil([&] { return (phone = VisibleWindowSized(e2e, 470, 360)) != 0; }, 30s))
        << "no phone verification window";
    ASSERT_TRUE(WaitUntil([&] { return DemoLoginRequests(e2e, "image_captcha/generate") > captchasBefore; }, 30s));
    e2e.Focus(phone);
    e2e.Click(phone, 100, 165);
    e2e.Type("x7k2");
    e2e.Click(phone, 355, 165);
    ASSERT_TRUE(WaitUntil([&] { return DemoLoginRequests(e2e, "send_phone_code_for_im") > codesBefore; }, 30s));
    e2e.Click(phone, 100, 250);
    e2e.Type("123456");
    // "提交", pressed again while the window stays: under load a press can be lost.
    for (int press = 0; press < 3 && VisibleWindowSized(e2e, 470, 360) != 0; ++press)
    {
        e2e.Click(phone, 80, 323);
        WaitUntil([&] { return VisibleWindowSized(e2e, 470, 360) == 0; }, 15s);
    }
}

// Types the demo account into the login window and answers the phone check.
inline void LogInAsDemo(EndToEnd& e2e, EndToEnd::WindowId login)
{
    using namespace std::chrono_literals;
    const size_t captchas = DemoLoginRequests(e2e, "image_captcha/generate");
    const size_t codes = DemoLoginRequests(e2e, "send_phone_code_for_im");
    // The account box and the password field, as the window lays them out.
    e2e.Click(login, 150, 170);
    e2e.Type("demo");
    e2e.Click(login, 150, 213);
    e2e.Type("demo1234");
    e2e.Key("Return");

    const auto platformLogin = e2e.Platform().GetKorvexServer().WaitForRequest("phone_login", 30s);
    ASSERT_TRUE(platformLogin.has_value()) << "the login did not start";
    EXPECT_EQ(platformLogin->Field("phone_number"), "demo");
    AnswerDemoPhoneCheck(e2e, captchas, codes);
}

// After a logout the login window keeps the account: the password and the phone check again.
inline void LogInAgainAsDemo(EndToEnd& e2e, EndToEnd::WindowId login)
{
    const size_t captchas = DemoLoginRequests(e2e, "image_captcha/generate");
    const size_t codes = DemoLoginRequests(e2e, "send_phone_code_for_im");
    e2e.Focus(login);
    e2e.Click(login, 150, 213);
    e2e.Type("demo1234");
    e2e.Key("Return");
    AnswerDemoPhoneCheck(e2e, captchas, codes);
}
