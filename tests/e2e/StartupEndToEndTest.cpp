// What the program costs until a merchant opens a conversation.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ProgramProcesses.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
// The saved-accounts file the case prepared (the readme marked seen) in its data folder.
std::filesystem::path SavedAccountsFile(EndToEnd& e2e)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(e2e.DataFolder()))
        if (entry.path().filename() == "global.db")
            return entry.path();
    return {};
}

// The kept copies of a damaged saved-accounts file beside where it was.
std::vector<std::string> KeptAccountFiles(const std::filesystem::path& accounts)
{
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(accounts.parent_path()))
        if (entry.path().filename().string().rfind("global.db.damaged-", 0) == 0)
            kept.push_back(entry.path().filename().string());
    return kept;
}
}

// The web engine starts ahead of need once the main bar is up, with the view every page's view
// is related to; that view brings WebKit's network process along, but no page runs before a
// conversation needs its pages.
TEST(StartupEndToEnd, NoWebProcessRunsUntilAConversationNeedsItsPages)
{
    EndToEnd e2e;
    const ChildProcess* program = StartLoggedInAsDemo(e2e);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(WaitForMainBar(e2e), 0u) << "no main bar";
    std::vector<std::string> processes = WebProcessesOf(program->GetPid());
    processes.erase(std::remove(processes.begin(), processes.end(), "WebKitNetworkPr"), processes.end());
    EXPECT_EQ(processes, std::vector<std::string>{});
}

// Saved accounts the key cannot read: the merchant is told, with a notice box before anything
// else, that the file was kept aside, instead of logging in to a program that forgets them.
TEST(StartupEndToEnd, DamagedSavedAccountsAreToldBeforeTheLoginWindow)
{
    EndToEnd e2e;
    const std::filesystem::path accounts = SavedAccountsFile(e2e);
    ASSERT_FALSE(accounts.empty()) << "the case prepared no saved-accounts file";
    std::ofstream(accounts, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
    e2e.StartPlatform();
    e2e.StartShopdesk();
    const auto isNotice = [](const EndToEnd::Geometry& geometry) {
        return geometry.width == 470 && geometry.height == 240;
    };
    EndToEnd::WindowId notice = 0;
    ASSERT_TRUE(WaitUntil([&] { return (notice = VisibleProgramWindow(e2e, isNotice)) != 0; }, 60s))
        << "no notice of the damaged file";
    EXPECT_TRUE(WaitUntil([&] { return e2e.WindowPixel(notice, 235, 100) != EndToEnd::Colour{}; }, 30s))
        << "the notice was never drawn";
    Screenshot(e2e, "damaged-accounts-notice");
    EXPECT_TRUE(VisibleWindows(e2e, "--name", "^Shopdesk$").empty()) << "the login window came before the notice";
    EXPECT_EQ(KeptAccountFiles(accounts).size(), 1u);
}
