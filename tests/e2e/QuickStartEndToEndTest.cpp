#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const QuickStartCaseSeller = "demo@im.korvex.test";
// The root window's colour on the case's display.
const EndToEnd::Colour QuickStartCaseBackdrop{0x20, 0x40, 0x60};

// The shown windows of the program at least as large as the chat window.
std::vector<EndToEnd::Geometry> QuickStartCaseLargeWindows(EndToEnd& e2e, pid_t pid)
{
    std::string found;
    try
    {
        found = e2e.RunTool("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)});
    }
    catch (const std::exception&)
    {
        return {};  // xdotool fails when it finds nothing
    }
    std::vector<EndToEnd::Geometry> large;
    std::istringstream ids(found);
    for (std::string line; std::getline(ids, line);)
    {
        if (line.empty())
            continue;
        try
        {
            const EndToEnd::Geometry geometry = e2e.WindowGeometry(std::stoul(line));
            if (geometry.width >= 1024 && geometry.height >= 498)
                large.push_back(geometry);
        }
        catch (const std::exception&)
        {
            // gone meanwhile
        }
    }
    return large;
}
} // namespace

// A shop page's link for a buyer starts the program before anybody is logged in: once the
// merchant has logged in, the program asks the platform who the buyer is, tells the buyer the
// merchant's presence and shows the chat window.
TEST(QuickStartEndToEnd, ABuyerLinkGivenAtStartOpensTheChatAfterTheLogin)
{
    EndToEnd e2e;
    e2e.RunTool("xsetroot", {"-solid", "#204060"});
    ChildProcess* program = StartLoggedInAsDemo(e2e, {"korveximseller://?sellerid=10086&userid=10001"});
    ASSERT_NE(program, nullptr);

    const auto lookup = e2e.Platform().GetIMServer().WaitForRequest("im/user/buyerInfoByUserId", 60s);
    ASSERT_TRUE(lookup.has_value()) << "the buyer was not looked up";
    EXPECT_EQ(lookup->Field("userId"), "10001");
    EXPECT_EQ(lookup->Field("isShouldNew"), "1");
    EXPECT_FALSE(e2e.Platform()
                     .GetXmppServer()
                     .WaitForStanza(QuickStartCaseSeller, "<presence*to=\"buyer@im.korvex.test\"*", 30s)
                     .empty())
        << "no presence to the buyer";

    std::vector<EndToEnd::Geometry> chat;
    ASSERT_TRUE(WaitUntil([&] { return !(chat = QuickStartCaseLargeWindows(e2e, program->GetPid())).empty(); }, 30s))
        << "the chat window is not shown";
    const EndToEnd::Geometry& window = chat.front();
    EXPECT_TRUE(WaitUntil([&] {
        return e2e.ScreenPixel(window.x + window.width / 2, window.y + window.height / 2) != QuickStartCaseBackdrop;
    }, 30s)) << "the screen shows no chat window where it stands";
}
