#include <filesystem>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const DemoSellerLink = "korveximseller://?sellerid=10086&userid=42";
}

// A shop page's link while the seller's merchant works: the second start hands the link to the
// running program and ends; the running one goes on.
TEST(InstanceEndToEnd, ALinkForTheLoggedInSellerGoesToTheRunningProgram)
{
    EndToEnd e2e;
    e2e.StartPlatform();
    ChildProcess& first = e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    ASSERT_NE(login, 0u) << "no login window";
    LogInAsDemo(e2e, login);
    ASSERT_TRUE(e2e.Platform().GetXmppServer().WaitForOnline("demo@im.korvex.test", 30s));
    const std::string socket = e2e.RuntimeFolder() + "/korvex/MainAppSeller-10086";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket); }, 30s)) << socket;

    ChildProcess& second = e2e.StartShopdesk({DemoSellerLink});
    EXPECT_TRUE(second.WaitForExit(30s).has_value()) << "the second start did not end";
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(e2e.RunningInstalled(EndToEnd::ProgramName).size(), 1u);
}
