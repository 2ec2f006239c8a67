#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
// A link for a buyer the platform knows, so the chat it asks for opens without a failure box.
const char* const DemoSellerLink = "korveximseller://?sellerid=10086&userid=10001";
const char* const DemoSellerJid = "demo@im.korvex.test";
const char* const DemoLinkUserId = "10001";
const char* const BuyerLookupPath = "im/user/buyerInfoByUserId";
// The question the program asks before it quits or logs out, and its "确定" and "取消".
const int LeaveQuestionWidth = 330;
const int LeaveQuestionHeight = 160;
const int LeaveQuestionButtonY = 132;
const int LeaveQuestionConfirmX = 95;
const int LeaveQuestionCancelX = 235;

std::string InstanceCaseSocket(const EndToEnd& e2e)
{
    return e2e.RuntimeFolder() + "/korvex/MainAppSeller-10086";
}

// The files of the folder that some process holds an flock lock on (the login lock).
std::set<std::string> FlockHeldFiles(const std::string& folder)
{
    std::set<std::string> held;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, missing))
    {
        if (!entry.is_regular_file())
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            held.insert(entry.path().string());
        ::close(fd);
    }
    return held;
}

bool FlockHeld(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Logs the demo merchant in and waits until the seller's instance serves its socket. The
// files in `lockedAtLogin` are those the login locked (the crash server holds locks of its own;
// the seller's instance lock, beside its socket, is held with flock too and is not one of them).
ChildProcess& StartLoggedInInstance(EndToEnd& e2e, std::set<std::string>* lockedAtLogin = nullptr)
{
    e2e.StartPlatform();
    ChildProcess& program = e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    EXPECT_NE(login, 0u) << "no login window";
    const std::set<std::string> lockedBefore = FlockHeldFiles(e2e.RuntimeFolder() + "/korvex");
    if (login != 0)
        LogInAsDemo(e2e, login);
    EXPECT_TRUE(e2e.Platform().GetXmppServer().WaitForOnline(DemoSellerJid, 30s));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(InstanceCaseSocket(e2e)); }, 30s)) << InstanceCaseSocket(e2e);
    if (lockedAtLogin)
        for (const std::string& file : FlockHeldFiles(e2e.RuntimeFolder() + "/korvex"))
            if (lockedBefore.count(file) == 0 && file != InstanceCaseSocket(e2e) + ".lock")
                lockedAtLogin->insert(file);
    return program;
}

// How often the IM server was asked about a buyer by user id, as the chat a link asks for starts.
size_t BuyerLookups(EndToEnd& e2e)
{
    size_t count = 0;
    for (const RecordedRequest& request : e2e.Platform().GetIMServer().GetRequests())
        count += request.path == BuyerLookupPath ? 1 : 0;
    return count;
}

// "注销" in the tray's menu, confirmed; waits until the merchant is offline.
void LogOutFromTheTray(EndToEnd& e2e)
{
    const auto panel = StartTrayHost(e2e);
    ASSERT_TRUE(panel.has_value()) << "no tray host";
    std::optional<EndToEnd::Geometry> icon;
    // The host settles its layout after the icon docks; the icon then shows online (green).
    ASSERT_TRUE(WaitUntil([&] {
        icon = FindTrayIcon(e2e, *panel);
        return icon && e2e.ScreenPixel(icon->x + 2, icon->y + icon->height / 2) == EndToEnd::Colour{0, 195, 92};
    }, 20s)) << "no online icon in the tray";
    ClickAt(e2e, icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
    const auto menu = WaitForWindowSized(e2e, 120, 200);
    ASSERT_TRUE(menu.has_value()) << "no signed-in menu";
    ClickAt(e2e, menu->x + 50, menu->y + 144, 1);  // "注销", the fifth row
    const auto question = WaitForWindowSized(e2e, LeaveQuestionWidth, LeaveQuestionHeight);
    ASSERT_TRUE(question.has_value()) << "no logout question";
    ClickAt(e2e, question->x + LeaveQuestionConfirmX, question->y + LeaveQuestionButtonY, 1);
    ASSERT_TRUE(WaitUntil([&] { return !e2e.Platform().GetXmppServer().IsOnline(DemoSellerJid); }, 30s));
}

// The shown windows of one process.
std::vector<EndToEnd::WindowId> WindowsOfProcess(EndToEnd& e2e, pid_t pid)
{
    return VisibleWindows(e2e, "--pid", std::to_string(pid));
}
} // namespace

// A shop page's link while the seller's merchant works: the second start hands the link to the
// running program and ends; the running one goes on and starts the chat with the linked buyer.
TEST(InstanceEndToEnd, ALinkForTheLoggedInSellerGoesToTheRunningProgram)
{
    EndToEnd e2e;
    ChildProcess& first = StartLoggedInInstance(e2e);
    ASSERT_FALSE(::testing::Test::HasFailure());

    ChildProcess& second = e2e.StartShopdesk({DemoSellerLink});
    const auto ended = second.WaitForExit(30s);
    ASSERT_TRUE(ended.has_value()) << "the second start did not end";
    EXPECT_TRUE(ended->Succeeded()) << "a start that handed its link over ended with " << ended->Describe();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(e2e.RunningInstalled(EndToEnd::ProgramName).size(), 1u);
    const auto lookup = e2e.Platform().GetIMServer().WaitForRequest(BuyerLookupPath, 30s);
    ASSERT_TRUE(lookup.has_value()) << "the running program did not start the linked chat";
    EXPECT_EQ(lookup->Field("userId"), DemoLinkUserId);
}

// The merchant is in the middle of a question the program asked: the link is not taken, the
// second start says the program is busy and ends once the merchant has read it. Once the
// question is answered, links reach the running program again.
TEST(InstanceEndToEnd, WhileTheProgramAsksAQuestionASecondStartWithALinkShowsTheBusyBoxAndEnds)
{
    EndToEnd e2e;
    ChildProcess& first = StartLoggedInInstance(e2e);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto bar = WaitForWindow(e2e, [](const ListedWindow& w) {
        return w.line.find("\"Shopdesk\"") != std::string::npos && w.geometry.width >= 200 && w.geometry.height >= 80;
    });
    ASSERT_TRUE(bar.has_value()) << "no main bar after the login";
    // The bar's close button asks whether to quit, in a modal box.
    ClickAt(e2e, bar->x + bar->width - 22, bar->y + 18, 1);
    const auto question = WaitForWindowSized(e2e, LeaveQuestionWidth, LeaveQuestionHeight);
    ASSERT_TRUE(question.has_value()) << "no quit question";

    ChildProcess& second = e2e.StartShopdesk({DemoSellerLink});
    std::vector<EndToEnd::WindowId> box;
    ASSERT_TRUE(WaitUntil([&] { return !(box = WindowsOfProcess(e2e, second.GetPid())).empty(); }, 30s))
        << "the second start showed no box";
    EXPECT_EQ(box.size(), 1u);
    EXPECT_TRUE(second.IsRunning()) << "the box waits for the merchant";
    e2e.Focus(box.front());
    e2e.Key("Return");
    const auto ended = second.WaitForExit(30s);
    ASSERT_TRUE(ended.has_value()) << "the second start did not end after its box";
    EXPECT_TRUE(ended->exited && ended->code == EXIT_FAILURE) << "a refused link ended with " << ended->Describe();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(BuyerLookups(e2e), 0u) << "the refused link reached the running program";

    // The box was listed as soon as it existed, which under load can be before it was placed:
    // it is looked up again for each press, and pressed again while it stays.
    const auto questionGone = [&] { return ListWindowsSized(e2e, LeaveQuestionWidth, LeaveQuestionHeight) == 0; };
    for (int press = 0; press < 3 && !questionGone(); ++press)
        if (const auto placed = WaitForWindowSized(e2e, LeaveQuestionWidth, LeaveQuestionHeight))
        {
            ClickAt(e2e, placed->x + LeaveQuestionCancelX, placed->y + LeaveQuestionButtonY, 1);
            WaitUntil(questionGone, 10s);
        }
    ASSERT_TRUE(questionGone()) << "the question stayed";
    ChildProcess& third = e2e.StartShopdesk({DemoSellerLink});
    const auto thirdEnded = third.WaitForExit(30s);
    ASSERT_TRUE(thirdEnded.has_value()) << "the link was not taken after the question";
    EXPECT_TRUE(thirdEnded->Succeeded()) << thirdEnded->Describe();
    EXPECT_TRUE(first.IsRunning());
    const auto lookup = e2e.Platform().GetIMServer().WaitForRequest(BuyerLookupPath, 30s);
    ASSERT_TRUE(lookup.has_value()) << "the running program did not start the linked chat";
    EXPECT_EQ(lookup->Field("userId"), DemoLinkUserId);
}

// A logout from the tray gives the seller up: the instance's socket and lock file go, the login
// lock is free, and a link for the seller starts a program of its own.
TEST(InstanceEndToEnd, AfterALogoutFromTheTrayALinkStartsANewProgram)
{
    EndToEnd e2e;
    std::set<std::string> loginLocks;
    ChildProcess& first = StartLoggedInInstance(e2e, &loginLocks);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::string socket = InstanceCaseSocket(e2e);
    EXPECT_TRUE(fs::exists(socket + ".lock"));
    ASSERT_EQ(loginLocks.size(), 1u) << "not one login lock held";

    LogOutFromTheTray(e2e);
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(socket) && !fs::exists(socket + ".lock"); }, 30s))
        << "the seller's socket or instance lock stayed";
    // The login lock goes right after the instance's files, in the same step of the logout.
    EXPECT_TRUE(WaitUntil([&] { return !FlockHeld(*loginLocks.begin()); }, 30s)) << "the login lock is still held";
    EXPECT_TRUE(first.IsRunning());

    ChildProcess& second = e2e.StartShopdesk({DemoSellerLink});
    EXPECT_TRUE(WaitUntil([&] { return !WindowsOfProcess(e2e, second.GetPid()).empty(); }, 30s))
        << "the link started no program of its own";
    EXPECT_TRUE(second.IsRunning());
    EXPECT_TRUE(first.IsRunning());
}

// Logged out and in again in the same program: the seller's socket is served again and takes
// the next link.
TEST(InstanceEndToEnd, AfterALogoutAndALoginAgainTheRunningProgramTakesLinksAgain)
{
    EndToEnd e2e;
    ChildProcess& first = StartLoggedInInstance(e2e);
    ASSERT_FALSE(::testing::Test::HasFailure());
    LogOutFromTheTray(e2e);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::string socket = InstanceCaseSocket(e2e);
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(socket); }, 30s)) << "the socket stayed after the logout";

    // The login window by its size: the tray's icon is named after the program too.
    EndToEnd::WindowId login = 0;
    ASSERT_TRUE(WaitUntil([&] { return (login = VisibleWindowSized(e2e, 350, 400)) != 0; }, 30s))
        << "no login window after the logout";
    LogInAgainAsDemo(e2e, login);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(e2e.Platform().GetXmppServer().WaitForOnline(DemoSellerJid, 30s));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(socket); }, 30s)) << "no socket after the second login";

    ChildProcess& second = e2e.StartShopdesk({DemoSellerLink});
    EXPECT_TRUE(second.WaitForExit(30s).has_value()) << "the second start did not end";
    EXPECT_TRUE(first.IsRunning());
    const auto lookup = e2e.Platform().GetIMServer().WaitForRequest(BuyerLookupPath, 30s);
    ASSERT_TRUE(lookup.has_value()) << "the running program did not start the linked chat";
    EXPECT_EQ(lookup->Field("userId"), DemoLinkUserId);
}
