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

// Types the demo account into the login window and answers the phone check a first login of the
// account on a machine asks for: any letters for the picture, then the platform's code.
inline void LogInAsDemo(EndToEnd& e2e, EndToEnd::WindowId login)
{
    using namespace std::chrono_literals;
    // The account box and the password field, as the window lays them out.
    e2e.Click(login, 150, 170);
    e2e.Type("demo");
    e2e.Click(login, 150, 213);
    e2e.Type("demo1234");
    e2e.Key("Return");

    // The platform asks for the phone check: the picture's letters, the SMS, then the code.
    const auto platformLogin = e2e.Platform().GetKorvexServer().WaitForRequest("phone_login", 30s);
    ASSERT_TRUE(platformLogin.has_value()) << "the login did not start";
    EXPECT_EQ(platformLogin->Field("phone_number"), "demo");
    EndToEnd::WindowId phone = 0;
    ASSERT_TRUE(WaitUntil([&] { return (phone = VisibleWindowSized(e2e, 470, 360)) != 0; }, 30s))
        << "no phone verification window";
    ASSERT_TRUE(e2e.Platform().GetKorvexServer().WaitForRequest("captcha.png", 30s).has_value());
    e2e.Click(phone, 100, 165);
    e2e.Type("x7k2");
    e2e.Click(phone, 355, 165);
    ASSERT_TRUE(e2e.Platform().GetKorvexServer().WaitForRequest("send_phone_code_for_im", 30s).has_value());
    e2e.Click(phone, 100, 250);
    e2e.Type("123456");
    e2e.Click(phone, 80, 323);
}
