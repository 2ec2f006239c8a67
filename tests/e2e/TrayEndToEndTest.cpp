#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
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
    std::string tree;
    try
    {
        tree = e2e.RunTool("xwininfo", {"-root", "-tree"});
    }
    catch (const std::exception&)
    {
        return windows;  // a window went away while the tree was read: the callers look again
    }
    std::istringstream lines(tree);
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

// A merchant's day in short: log in, turn busy from the tray, quit from the main bar.
TEST(TrayEndToEnd, AfterLoginTheTraySwitchesThePresenceAndTheBarQuitsTheProgram)
{
    EndToEnd e2e;
    e2e.StartPlatform();
    ChildProcess& shopdesk = e2e.StartShopdesk();
    // The tray host comes after the login, so that the only window named after the program is
    // the login window; the icon docks when the host appears.
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    ASSERT_NE(login, 0u) << "no login window";
    LogInAsDemo(e2e, login);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    ASSERT_TRUE(xmpp.WaitForOnline("demo@im.korvex.test", 30s));
    e2e.Start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24"});
    const auto panel = WaitForWindow(e2e, [](const ListedWindow& w) { return w.line.find("\"panel\"") != std::string::npos; });
    ASSERT_TRUE(panel.has_value()) << "no tray host";

    // The host lays itself out again as the icon docks: the icon is looked up until it shows
    // online, the green disc (busy is the red one).
    std::optional<EndToEnd::Geometry> icon;
    const auto findIcon = [&] {
        for (const ListedWindow& w : ListWindows(e2e))
        {
            const EndToEnd::Geometry& g = w.geometry;
            if (w.line.find("\"Shopdesk\"") != std::string::npos && g.width > 4 && g.width <= 32 &&
                g.height <= 32 && g.y >= panel->y - 32)
                return std::optional<EndToEnd::Geometry>(g);
        }
        return std::optional<EndToEnd::Geometry>();
    };
    const auto iconPixel = [&] { return e2e.ScreenPixel(icon->x + 2, icon->y + icon->height / 2); };
    ASSERT_TRUE(WaitUntil([&] {
        icon = findIcon();
        return icon && iconPixel() == EndToEnd::Colour{0, 195, 92};
    }, 20s)) << "no online icon in the tray";
    const auto bar = WaitForWindow(e2e, [](const ListedWindow& w) {
        return w.line.find("\"Shopdesk\"") != std::string::npos && w.geometry.width >= 200 && w.geometry.height >= 80;
    });
    ASSERT_TRUE(bar.has_value()) << "no main bar after the login";

    ClickAt(e2e, icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
    const auto menu = WaitForWindow(e2e, [](const ListedWindow& w) {
        return w.geometry.width == 120 && w.geometry.height == 200;
    });
    ASSERT_TRUE(menu.has_value()) << "no signed-in menu";
    ClickAt(e2e, menu->x + 50, menu->y + 48, 1);  // "忙碌", the second row
    EXPECT_FALSE(xmpp.WaitForStanza("demo@im.korvex.test", "<presence*<show>dnd</show>*", 30s).empty());
    EXPECT_TRUE(WaitUntil([&] { return iconPixel() == EndToEnd::Colour{224, 61, 60}; }, 10s)) << iconPixel();

    // The bar's close button, then "确定" in the quit question.
    ClickAt(e2e, bar->x + bar->width - 22, bar->y + 18, 1);
    const auto question = WaitForWindow(e2e, [](const ListedWindow& w) {
        return w.geometry.width == 330 && w.geometry.height == 160;
    });
    ASSERT_TRUE(question.has_value()) << "no quit question";
    ClickAt(e2e, question->x + 95, question->y + 132, 1);
    const std::optional<ChildProcess::Exit> exit = shopdesk.WaitForExit(30s);
    ASSERT_TRUE(exit.has_value()) << "the program did not end";
    EXPECT_TRUE(exit->Succeeded()) << exit->Describe();
    EXPECT_TRUE(WaitUntil([&] { return !xmpp.IsOnline("demo@im.korvex.test"); }, 30s));
}
