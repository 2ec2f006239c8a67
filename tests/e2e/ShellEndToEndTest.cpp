/*
 * Starts the program against a local platform and judges it from outside, by its visible windows,
 * running processes, files and the requests the platform receives. One case follows two running
 * copies that share a crash server, down to a clean exit; the other follows a login from the
 * keyboard to the chat server. Each case owns its EndToEnd, and the platform is started before the
 * program.
 */
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const LoginWindowTitle = "^Shopdesk$";

size_t VisibleWindowsNamed(EndToEnd& e2e, const std::string& pattern)
{
    // A failed search gives an empty list, so 0 can also mean that xdotool itself failed.
    return VisibleWindows(e2e, "--name", pattern).size();
}

size_t CrashServers(EndToEnd& e2e)
{
    return e2e.RunningInstalled(EndToEnd::CrashReporterName).size();
}
}

TEST(ShellEndToEnd, StartsOneCrashServerShowsTheLoginWindowAndEndsCleanlyOnClose)
{
    EndToEnd e2e;
    e2e.StartPlatform();

    ChildProcess& first = e2e.StartShopdesk();
    const EndToEnd::WindowId window = e2e.FindWindow(LoginWindowTitle);
    ASSERT_NE(window, 0u) << "no login window";
    EXPECT_TRUE(std::filesystem::is_regular_file(e2e.DataFolder() + "/korvex/Misc/global.db"));
    EXPECT_TRUE(WaitUntil([&] { return CrashServers(e2e) == 1; }));

    // A second program finds the server running and starts none of its own.
    ChildProcess& second = e2e.StartShopdesk();
    // The count below is taken once, without waiting: before the second login window shows, it
    // could pass merely because that program had not got far enough to start a server.
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindowsNamed(e2e, LoginWindowTitle) == 2; }, 30s));
    EXPECT_EQ(CrashServers(e2e), 1u);
    // Must end before the first program closes, or the server would still have a client and the
    // last wait would fail.
    second.Stop();

    // The close button sits at the right end of the title area.
    const EndToEnd::Geometry geometry = e2e.WindowGeometry(window);
    e2e.Click(window, geometry.width - 21, 18);
    const std::optional<ChildProcess::Exit> exit = first.WaitForExit(30s);
    ASSERT_TRUE(exit.has_value()) << "the program did not end";
    EXPECT_TRUE(exit->Succeeded()) << exit->Describe();
    // The crash server ends by itself once its last client is gone.
    EXPECT_TRUE(WaitUntil([&] { return CrashServers(e2e) == 0; }, 30s));
}

TEST(ShellEndToEnd, DemoLogsInByKeyboardThroughThePhoneCheckAndTheLoginWindowGoes)
{
    EndToEnd e2e;
    e2e.StartPlatform();
    e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow(LoginWindowTitle);
    ASSERT_NE(login, 0u) << "no login window";

    LogInAsDemo(e2e, login);

    ASSERT_TRUE(e2e.Platform().GetIMServer().WaitForRequest("im/thrift/loginSeller", 30s).has_value());
    EXPECT_TRUE(e2e.Platform().GetXmppServer().WaitForOnline("demo@im.korvex.test", 30s));
    // Only visible windows are counted, so a login window that is hidden but not destroyed also
    // passes.
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindowsNamed(e2e, LoginWindowTitle) == 0; }, 30s));
    const auto logins = e2e.Platform().GetXmppServer().GetLogins();
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins.back().node, "demo");
    EXPECT_TRUE(logins.back().accepted);
}
