#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EndToEnd.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const ReadmeCaseStartTitle = "^Shopdesk$";

// xdotool does not match the window's CJK title: the readme is the program's window of its size.
EndToEnd::WindowId ReadmeCaseReadme(EndToEnd& e2e)
{
    for (EndToEnd::WindowId window : VisibleWindows(e2e, "--class", "^Shopdesk$"))
    {
        const EndToEnd::Geometry geometry = e2e.WindowGeometry(window);
        if (geometry.width == 588 && geometry.height == 618)
            return window;
    }
    return 0;
}

// The start window's close button sits at the right end of its title area.
void ReadmeCaseCloseStart(EndToEnd& e2e, EndToEnd::WindowId window)
{
    const EndToEnd::Geometry geometry = e2e.WindowGeometry(window);
    e2e.Click(window, geometry.width - 21, 18);
}
} // namespace

TEST(ReadmeEndToEnd, TheFirstStartOfThisVersionShowsTheReadmeOnceBeforeTheStartWindow)
{
    EndToEnd e2e(EndToEnd::Readme::New);
    e2e.StartPlatform();

    ChildProcess& first = e2e.StartShopdesk();
    EndToEnd::WindowId readme = 0;
    ASSERT_TRUE(WaitUntil([&] { return (readme = ReadmeCaseReadme(e2e)) != 0; }, 60s)) << "no readme on a fresh database";
    EXPECT_TRUE(VisibleWindows(e2e, "--name", ReadmeCaseStartTitle).empty()) << "the readme comes first";
    const EndToEnd::Geometry geometry = e2e.WindowGeometry(readme);
    // "我知道了" is centred under the page, near the bottom.
    e2e.Click(readme, geometry.width / 2, geometry.height - 35);
    const EndToEnd::WindowId start = e2e.FindWindow(ReadmeCaseStartTitle);
    ASSERT_NE(start, 0u) << "no start window after the readme";
    ReadmeCaseCloseStart(e2e, start);
    ASSERT_TRUE(first.WaitForExit(30s).has_value());

    ChildProcess& second = e2e.StartShopdesk();
    const EndToEnd::WindowId again = e2e.FindWindow(ReadmeCaseStartTitle);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(ReadmeCaseReadme(e2e), 0u) << "the readme came again";
    ReadmeCaseCloseStart(e2e, again);
    ASSERT_TRUE(second.WaitForExit(30s).has_value());
}

// Nobody is logged in, so no instance holds the seller: the start goes its own way.
TEST(ReadmeEndToEnd, AStartWithALinkWhileNoInstanceIsLoggedInRunsAsItsOwnInstance)
{
    EndToEnd e2e;
    e2e.StartPlatform();
    ChildProcess& program = e2e.StartShopdesk({"korveximseller://?sellerid=10086&userid=42"});
    const EndToEnd::WindowId start = e2e.FindWindow(ReadmeCaseStartTitle);
    ASSERT_NE(start, 0u);
    ReadmeCaseCloseStart(e2e, start);
    const std::optional<ChildProcess::Exit> exit = program.WaitForExit(30s);
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->Succeeded()) << exit->Describe();
}
