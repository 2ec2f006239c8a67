#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
// Confirms the quit question and waits for the program to end well.
void ConfirmQuit(EndToEnd& e2e, ChildProcess& program)
{
    const auto findQuestion = [&] {
        return WaitForWindow(e2e, [](const ListedWindow& w) {
            return w.geometry.width == 330 && w.geometry.height == 160;
        });
    };
    ASSERT_TRUE(findQuestion().has_value()) << "no quit question";
    // "确定" is the first of the two buttons in the bottom third of the box. The box is listed
    // as soon as it exists, which under load can be before it is placed and takes a press: it
    // is looked up again and pressed again while the program runs.
    std::optional<ChildProcess::Exit> exit;
    for (int press = 0; press < 3 && !exit; ++press)
    {
        if (const auto question = findQuestion())
            ClickAt(e2e, question->x + 95, question->y + 132, 1);
        exit = program.WaitForExit(10s);
    }
    ASSERT_TRUE(exit.has_value()) << "the program did not end";
    EXPECT_TRUE(exit->Succeeded()) << exit->Describe();
}
} // namespace

// Before any login: the program's tray icon sits in the tray host, its signed-out menu offers
// the exit, and the main bar's question ends the program.
TEST(TrayEndToEnd, TheSignedOutTrayMenuEndsTheProgramAfterTheQuitQuestion)
{
    EndToEnd e2e;
    e2e.StartPlatform();
    const auto panel = StartTrayHost(e2e);
    ASSERT_TRUE(panel.has_value()) << "no tray host";

    ChildProcess& shopdesk = e2e.StartShopdesk();
    ASSERT_NE(e2e.FindWindow("^Shopdesk$"), 0u) << "the program did not start";
    // The panel grows around the icon it takes in: the icon is the program's small window in
    // the tray at the bottom of the display, looked up again until the host has settled.
    // Not logged in: the grey of the offline picture across the icon's middle row, wherever the
    // tray's size puts the picture in its window. The tray host maps the icon's window before
    // the icon paints into it.
    std::optional<EndToEnd::Geometry> icon;
    const auto showsOfflineGrey = [&] {
        for (int x = icon->x; x < icon->x + icon->width; ++x)
            if (e2e.ScreenPixel(x, icon->y + icon->height / 2) == EndToEnd::Colour{153, 153, 153})
                return true;
        return false;
    };
    const auto middleRow = [&] {
        std::string row;
        for (int x = icon->x; x < icon->x + icon->width; ++x)
        {
            const EndToEnd::Colour c = e2e.ScreenPixel(x, icon->y + icon->height / 2);
            row += " " + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
        }
        return row;
    };
    ASSERT_TRUE(WaitUntil([&] {
        icon = FindTrayIcon(e2e, *panel);
        return icon && showsOfflineGrey();
    }, 20s)) << "no offline icon in the tray; its middle row:" << (icon ? middleRow() : std::string(" no icon"))
             << "\n" << e2e.RunTool("xwininfo", {"-root", "-tree"});
    ClickAt(e2e, icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
    const auto menu = WaitForWindow(e2e, [](const ListedWindow& w) {
        return w.geometry.width == 120 && w.geometry.height == 40;
    });
    ASSERT_TRUE(menu.has_value()) << "no signed-out menu";
    EXPECT_LT(menu->y + menu->height, icon->y + icon->height / 2) << "the menu opens above the icon";

    ClickAt(e2e, menu->x + 40, menu->y + 16, 1);
    ConfirmQuit(e2e, shopdesk);
}

// A merchant's day in short: log in, turn busy from the tray, quit from the main bar.
TEST(TrayEndToEnd, AfterLoginTheTraySwitchesThePresenceAndTheBarQuitsTheProgram)
{
    EndToEnd e2e;
    // The tray host comes after the login, so that the only window named after the program is
    // the login window; the icon docks when the host appears.
    ChildProcess* shopdesk = StartLoggedInAsDemo(e2e);
    ASSERT_NE(shopdesk, nullptr);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    const auto panel = StartTrayHost(e2e);
    ASSERT_TRUE(panel.has_value()) << "no tray host";

    // The host lays itself out again as the icon docks: the icon is looked up until it shows
    // online, the green disc (busy is the red one).
    std::optional<EndToEnd::Geometry> icon;
    const auto iconPixel = [&] { return e2e.ScreenPixel(icon->x + 2, icon->y + icon->height / 2); };
    ASSERT_TRUE(WaitUntil([&] {
        icon = FindTrayIcon(e2e, *panel);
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
    ASSERT_NO_FATAL_FAILURE(ConfirmQuit(e2e, *shopdesk));
    EXPECT_TRUE(WaitUntil([&] { return !xmpp.IsOnline("demo@im.korvex.test"); }, 30s));
}
