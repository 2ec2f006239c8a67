#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "EndToEnd.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
struct ListedWindow
{
    std::string line;
    EndToEnd::Geometry geometry;
};

// "...  WxH+x+y  +X+Y" as `xwininfo -root -tree` lists every window.
std::optional<ListedWindow> ParseListed(const std::string& line)
{
    const size_t absolute = line.rfind(" +");
    if (absolute == std::string::npos)
        return std::nullopt;
    const size_t sizeStart = line.rfind(' ', line.find_last_not_of(' ', absolute - 1));
    ListedWindow window{line, {}};
    if (sscanf(line.c_str() + sizeStart, " %dx%d", &window.geometry.width, &window.geometry.height) != 2 ||
        sscanf(line.c_str() + absolute, " +%d+%d", &window.geometry.x, &window.geometry.y) != 2)
        return std::nullopt;
    return window;
}

std::vector<ListedWindow> ListWindows(EndToEnd& e2e)
{
    std::vector<ListedWindow> windows;
    std::istringstream lines(e2e.RunTool("xwininfo", {"-root", "-tree"}));
    for (std::string line; std::getline(lines, line);)
        if (const auto window = ParseListed(line))
            windows.push_back(*window);
    return windows;
}

// The first window of that size whose line passes `accept`.
template <typename Accept>
std::optional<EndToEnd::Geometry> WaitForWindow(EndToEnd& e2e, Accept accept)
{
    std::optional<EndToEnd::Geometry> found;
    WaitUntil([&] {
        for (const ListedWindow& window : ListWindows(e2e))
            if (accept(window))
            {
                found = window.geometry;
                return true;
            }
        return false;
    }, 30s);
    return found;
}

void ClickAt(EndToEnd& e2e, int x, int y, int button)
{
    e2e.RunTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y)});
    e2e.RunTool("xdotool", {"click", std::to_string(button)});
}
}

// Before any login: the program's tray icon sits in the tray host, its signed-out menu offers
// the exit, and the main bar's question ends the program.
TEST(TrayEndToEnd, TheSignedOutTrayMenuEndsTheProgramAfterTheQuitQuestion)
{
    EndToEnd e2e;
    e2e.StartPlatform();
    e2e.Start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24"});
    const auto panel = WaitForWindow(e2e, [](const ListedWindow& w) { return w.line.find("\"panel\"") != std::string::npos; });
    ASSERT_TRUE(panel.has_value()) << "no tray host";

    ChildProcess& shopdesk = e2e.StartShopdesk();
    ASSERT_NE(e2e.FindWindow("^Shopdesk$"), 0u) << "the program did not start";
    // The panel grows around the icon it takes in: the icon is the program's small window in
    // the tray at the bottom of the display.
    const auto icon = WaitForWindow(e2e, [&](const ListedWindow& w) {
        const EndToEnd::Geometry& g = w.geometry;
        return w.line.find("\"Shopdesk\"") != std::string::npos && g.width > 4 && g.width <= 32 &&
               g.height <= 32 && g.y >= panel->y;
    });
    ASSERT_TRUE(icon.has_value()) << "no icon in the tray:\n" << e2e.RunTool("xwininfo", {"-root", "-tree"});

    // Not logged in: the grey of the offline picture, near the icon's left edge.
    // The tray host maps the icon's window before the icon paints into it.
    const auto probe = [&] { return e2e.ScreenPixel(icon->x + 2, icon->y + icon->height / 2); };
    EXPECT_TRUE(WaitUntil([&] { return probe() == EndToEnd::Colour{153, 153, 153}; }, std::chrono::seconds(10)))
        << probe();
    ClickAt(e2e, icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
    const auto menu = WaitForWindow(e2e, [](const ListedWindow& w) {
        return w.geometry.width == 120 && w.geometry.height == 40;
    });
    ASSERT_TRUE(menu.has_value()) << "no signed-out menu";
    EXPECT_LT(menu->y + menu->height, icon->y + icon->height / 2) << "the menu opens above the icon";

    ClickAt(e2e, menu->x + 40, menu->y + 16, 1);
    const auto question = WaitForWindow(e2e, [](const ListedWindow& w) {
        return w.geometry.width == 330 && w.geometry.height == 160;
    });
    ASSERT_TRUE(question.has_value()) << "no quit question";
    // "确定" is the first of the two buttons in the bottom third of the box.
    ClickAt(e2e, question->x + 95, question->y + 132, 1);

    const std::optional<ChildProcess::Exit> exit = shopdesk.WaitForExit(30s);
    ASSERT_TRUE(exit.has_value()) << "the program did not end";
    EXPECT_TRUE(exit->Succeeded()) << exit->Describe();
}
