// A merchant's "data.db" that cannot be read, met where the merchant meets it: at the login.
#include <filesystem>
#include <fstream>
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
// The demo merchant's folder beside the saved accounts' "Misc" folder the case prepared.
std::filesystem::path DemoFolder(EndToEnd& e2e)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(e2e.DataFolder()))
        if (entry.path().filename() == "global.db")
            return entry.path().parent_path().parent_path() / "demo";
    return {};
}

bool WindowExists(EndToEnd& e2e, EndToEnd::WindowId window)
{
    try
    {
        e2e.RunTool("xdotool", {"getwindowname", std::to_string(window)}, 10s);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
}

// The notice of the file kept aside shows while the login window ends. It lives through that
// end, is read and closed, and the program goes on to its main bar.
TEST(DamagedStoreEndToEnd, TheNoticeAtTheLoginOutlivesTheLoginWindowAndTheProgramGoesOn)
{
    EndToEnd e2e;
    const std::filesystem::path folder = DemoFolder(e2e);
    ASSERT_FALSE(folder.empty()) << "the case prepared no saved-accounts file";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::ofstream(folder / "data.db", std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
    e2e.StartPlatform();
    ChildProcess& program = e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    ASSERT_NE(login, 0u) << "no login window";

    LogInAsDemo(e2e, login);

    const auto isNotice = [](const EndToEnd::Geometry& geometry) {
        return geometry.width == 470 && geometry.height == 240;
    };
    EndToEnd::WindowId notice = 0;
    ASSERT_TRUE(WaitUntil([&] { return (notice = VisibleProgramWindow(e2e, isNotice)) != 0; }, 60s))
        << "no notice of the damaged file";
    // The login window is deleted in the idle time of the notice's modal run.
    EXPECT_TRUE(WaitUntil([&] { return !WindowExists(e2e, login) || !program.IsRunning(); }, 60s))
        << "the login window stays";
    ASSERT_TRUE(program.IsRunning()) << "the program ended under its notice";
    EXPECT_TRUE(WaitUntil([&] { return e2e.WindowPixel(notice, 235, 100) != EndToEnd::Colour{}; }, 30s))
        << "the notice was never drawn";
    Screenshot(e2e, "damaged-history-notice");

    e2e.Focus(notice);
    e2e.Key("Return");

    EXPECT_NE(WaitForMainBar(e2e), 0u) << "no main bar after the notice";
    EXPECT_TRUE(program.IsRunning());
    EXPECT_TRUE(e2e.Platform().GetXmppServer().WaitForOnline("demo@im.korvex.test", 30s));
}
