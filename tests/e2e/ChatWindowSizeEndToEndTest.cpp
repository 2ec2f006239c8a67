#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const EndToEnd::Colour SizeCaseBackdrop{0x20, 0x40, 0x60};

// A merchant's desktop, larger than the shared test screen: an X server of the case's own,
// which every later client of the case reaches through DISPLAY. It outlives the case's programs.
class LargeDesktop
{
public:
    LargeDesktop(int width, int height)
        : server_("Xvfb",
                  {"-displayfd", "1", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                   "-nolisten", "tcp"},
                  ChildProcess::Options{{}, {}, ChildProcess::Output::Capture})
    {
        std::string number;
        WaitUntil([&] {
            number = server_.GetOutput();
            return number.find('\n') != std::string::npos;
        }, 10s);
        number = number.substr(0, number.find('\n'));
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
    }

private:
    ChildProcess server_;
};

// The line of `xprop -id <window> WM_NORMAL_HINTS` that begins with `field`, empty without one.
std::string SizeHint(EndToEnd& e2e, EndToEnd::WindowId window, const std::string& field)
{
    const std::string hints = e2e.RunTool("xprop", {"-id", std::to_string(window), "WM_NORMAL_HINTS"});
    const size_t at = hints.find(field);
    if (at == std::string::npos)
        return std::string();
    return hints.substr(at, hints.find('\n', at) - at);
}

bool WindowManagerRuns(EndToEnd& e2e)
{
    try
    {
        return e2e.RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

// On a 1600 x 1000 desktop under a window manager the chat window is made 1500 x 950: the
// window announces its minimum only, the manager resizes it, and its columns fill the new size.
TEST(ChatWindowSizeEndToEnd, TheWindowManagerMakesTheChatWindowLarger)
{
    LargeDesktop desktop(1600, 1000);
    EndToEnd e2e;
    e2e.RunTool("xsetroot", {"-solid", "#204060"});
    e2e.Start("openbox", {});
    ASSERT_TRUE(WaitUntil([&] { return WindowManagerRuns(e2e); }, 30s)) << "openbox did not start";
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const EndToEnd::WindowId chat = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(chat, 0u) << "no chat window";

    EXPECT_EQ(SizeHint(e2e, chat, "program specified minimum size"), "program specified minimum size: 1024 by 498");
    // No maximum, or GTK's "unbounded" one: far beyond any desktop.
    int maxWidth = 0;
    int maxHeight = 0;
    const std::string maximum = SizeHint(e2e, chat, "program specified maximum size");
    if (!maximum.empty())
    {
        ASSERT_EQ(std::sscanf(maximum.c_str(), "program specified maximum size: %d by %d", &maxWidth, &maxHeight), 2);
        EXPECT_GT(maxWidth, 100000) << maximum;
        EXPECT_GT(maxHeight, 100000) << maximum;
    }

    e2e.RunTool("xdotool", {"windowmove", "--sync", std::to_string(chat), "0", "0"});
    EndToEnd::Geometry start;
    ASSERT_TRUE(WaitUntil([&] {
        start = e2e.WindowGeometry(chat);
        return start.x == 0 && start.y == 0;
    }, 10s)) << "the window manager did not move the window";

    // The window manager resizes the window as a drag of its corner ends: a configure request
    // of the new size, which a window that announces minimum = maximum never gets.
    e2e.RunTool("xdotool", {"windowsize", std::to_string(chat), "1500", "950"});
    EndToEnd::Geometry dragged;
    EXPECT_TRUE(WaitUntil([&] {
        dragged = e2e.WindowGeometry(chat);
        return dragged.width == 1500 && dragged.height == 950;
    }, 10s)) << "the window is " << dragged.width << " x " << dragged.height;

    // Painted to its new corners: the red title row across the whole width, the columns down
    // to the bottom. The main bar stays above every window: a point under it tells nothing.
    const EndToEnd::WindowId bar = VisibleWindowSized(e2e, MainBar::Width, MainBar::Height);
    const std::optional<EndToEnd::Geometry> barArea =
        bar != 0 ? std::optional<EndToEnd::Geometry>(e2e.WindowGeometry(bar)) : std::nullopt;
    const auto visible = [&](int x, int y) {
        return !barArea || x < barArea->x || x >= barArea->x + barArea->width || y < barArea->y ||
               y >= barArea->y + barArea->height;
    };
    // Below the three rows a bar docked at the top keeps showing.
    const int titleRow = 20;
    const EndToEnd::Colour header = e2e.ScreenPixel(3, titleRow);
    for (const int x : {750, 1500 - 160, 1500 - 120})
    {
        if (visible(x, titleRow))
        {
            EXPECT_TRUE(WaitUntil([&] { return e2e.ScreenPixel(x, titleRow) == header; }, 10s)) << "title row at " << x;
        }
    }
    for (const int x : {20, 750, 1500 - 20})
    {
        EXPECT_TRUE(WaitUntil([&] { return e2e.ScreenPixel(x, 950 - 20) != SizeCaseBackdrop; }, 10s))
            << "bottom row at " << x;
    }
}
