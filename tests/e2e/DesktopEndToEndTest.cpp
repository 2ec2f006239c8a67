// The session on a desktop as merchants have it: a window manager (openbox) and a tray host
// (trayer). Each case leaves screenshots of its steps in its folder (kept on failure, or with
// SHOPDESK_KEEP_TEST_FOLDERS) for a person to look at.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ParseStanza.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const DemoJid = "demo@im.korvex.test";
const int QuestionWidth = 330;
const int QuestionHeight = 160;
const int QuestionButtonY = 132;
const int QuestionConfirmX = 95;
const int QuestionCancelX = 235;
const int ReconnectTipWidth = 360;
const int ReconnectTipHeight = 200;
const int SignedInMenuWidth = 120;
const int SignedInMenuHeight = 200;
// The bar's minimise button, left of its close button in the red caption.
const int BarMinimiseFromRight = 48;
const int BarCaptionButtonY = 14;
const EndToEnd::Colour OnlineGreen{0, 195, 92};
const EndToEnd::Colour OfflineGrey{153, 153, 153};
// The chat window's picture button, first of the tool row above the editor.
const int ChatPictureButtonX = 292;
const int ChatToolbarFromBottom = 212;
// GTK's file dialog: its open button in the bottom right corner.
const int DialogOpenFromRight = 49;
const int DialogOpenFromBottom = 26;
const char* const InstalledPicture = "History_GotoFirstPage_normal.png";

// The merchant's session on the desktop: window manager, program, login, tray host.
class DesktopSession
{
public:
    explicit DesktopSession(bool trayHost = true)
    {
        if (!StartWindowManager(e2e))
            throw std::runtime_error("no window manager");
        e2e.StartPlatform();
        // Through a shell that keeps what the program writes to the terminal (exec: the same
        // process).
        shopdesk = &e2e.Start("sh", {"-c", "exec \"$0\" 2>\"$1\"", e2e.Installed(EndToEnd::ProgramName), TerminalFile()});
        // A sanitized start beside a loaded machine's other work can take more than the usual wait.
        login = e2e.FindWindow("^Shopdesk$", 90s);
        if (login == 0)
            throw std::runtime_error("no login window");
        if (trayHost)
            panel = StartTrayHost(e2e);
    }

    // A failed case leaves the screen and the window tree it failed on.
    ~DesktopSession()
    {
        if (!::testing::Test::HasFailure())
            return;
        try
        {
            Screenshot(e2e, "failed");
            std::ofstream(e2e.CaseFolder() + "/failed-windows.txt")
                << "tray panel " << (panel ? Describe(*panel) : "none") << "; last icon looked at: " << lastIconSeen
                << "\n"
                << e2e.RunTool("xwininfo", {"-root", "-tree"});
        }
        catch (const std::exception&)
        {
            // the display went with the failure: nothing to keep
        }
    }

    bool LogIn()
    {
        LogInAsDemo(e2e, login);
        return e2e.Platform().GetXmppServer().WaitForOnline(DemoJid, 30s) && (bar = WaitForMainBar(e2e)) != 0;
    }

    // The icon in the tray, once the host has settled and it shows `colour` across its middle.
    std::optional<EndToEnd::Geometry> IconShowing(const EndToEnd::Colour& colour)
    {
        std::optional<EndToEnd::Geometry> icon;
        const auto shows = [&] {
            lastIconSeen = Describe(*icon) + " across its middle:";
            for (int x = icon->x; x < icon->x + icon->width; ++x)
            {
                const EndToEnd::Colour seen = e2e.ScreenPixel(x, icon->y + icon->height / 2);
                if (seen == colour)
                    return true;
                lastIconSeen += " " + Describe(seen);
            }
            return false;
        };
        lastIconSeen = "no icon in the panel";
        if (!panel || !WaitUntil([&] { return (icon = FindTrayIcon(e2e, *panel)) && shows(); }, 30s))
            return std::nullopt;
        return icon;
    }

    // The signed-in menu, opened by a right click on the icon.
    std::optional<EndToEnd::Geometry> OpenMenu(const EndToEnd::Geometry& icon)
    {
        ClickAt(e2e, icon.x + icon.width / 2, icon.y + icon.height / 2, 3);
        if (!WaitUntil([&] { return MenuShown(); }, 30s))
            return std::nullopt;
        return WaitForWindowSized(e2e, SignedInMenuWidth, SignedInMenuHeight);
    }

    bool MenuShown()
    {
        return VisibleProgramWindow(e2e, [](const EndToEnd::Geometry& g) {
                   return g.width == SignedInMenuWidth && g.height == SignedInMenuHeight;
               }) != 0;
    }

    // Answers the shown question with one of its two buttons.
    bool Answer(int buttonX)
    {
        const auto question = WaitForWindowSized(e2e, QuestionWidth, QuestionHeight);
        if (!question)
            return false;
        Screenshot(e2e, "question");
        ClickAt(e2e, question->x + buttonX, question->y + QuestionButtonY, 1);
        return WaitUntil([&] { return QuestionShown() == 0; }, 30s);
    }

    EndToEnd::WindowId QuestionShown()
    {
        return VisibleProgramWindow(e2e, [](const EndToEnd::Geometry& g) {
            return g.width == QuestionWidth && g.height == QuestionHeight;
        });
    }

    bool Running() { return !shopdesk->WaitForExit(0ms).has_value(); }

    std::string TerminalFile() const { return e2e.CaseFolder() + "/shopdesk-stderr.txt"; }
    std::string Terminal() const
    {
        std::ifstream file(TerminalFile());
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static std::string Describe(const EndToEnd::Geometry& g)
    {
        return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
               std::to_string(g.y);
    }
    static std::string Describe(const EndToEnd::Colour& c)
    {
        return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
    }

    EndToEnd e2e;
    ChildProcess* shopdesk = nullptr;
    EndToEnd::WindowId login = 0;
    EndToEnd::WindowId bar = 0;
    std::optional<EndToEnd::Geometry> panel;
    // What the last look for the tray icon found, for a failed case's notes.
    std::string lastIconSeen;
};

// Whether the desktop stacks `upper` above `lower` (its list runs bottom to top).
bool StackedAbove(EndToEnd& e2e, EndToEnd::WindowId upper, EndToEnd::WindowId lower)
{
    std::string stacking = e2e.RunTool("xprop", {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"});
    std::vector<EndToEnd::WindowId> order;
    for (size_t at = stacking.find("0x"); at != std::string::npos; at = stacking.find("0x", at + 2))
        order.push_back(std::stoul(stacking.substr(at), nullptr, 16));
    const auto upperAt = std::find(order.begin(), order.end(), upper);
    const auto lowerAt = std::find(order.begin(), order.end(), lower);
    return upperAt != order.end() && lowerAt != order.end() && upperAt > lowerAt;
}

bool ProgramWindowNamed(EndToEnd& e2e, const std::string& name)
{
    for (const ListedWindow& w : ListWindows(e2e))
        if (w.line.find("\"" + name + "\"") != std::string::npos)
            return true;
    return false;
}

bool BarButtonsShown(EndToEnd& e2e, EndToEnd::WindowId bar)
{
    try
    {
        return e2e.WindowPixel(bar, MainBar::ChatIconEdgeX, MainBar::ChatIconEdgeY) == MainBar::IconBlue;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

// Alt+F4 on the bar is its close button: the quit question. Cancelled, the session goes on: the
// tray's menu closes on Escape and on a press on the desktop, a lost connection comes back,
// and "注销" leads to the login window with the offline picture in the tray.
TEST(DesktopEndToEnd, AltF4OnTheBarAsksToQuitAndTheSessionGoesOnFromTheTray)
{
    DesktopSession session;
    EndToEnd& e2e = session.e2e;
    ASSERT_TRUE(session.panel.has_value()) << "no tray host";
    ASSERT_TRUE(session.LogIn()) << "no main bar after the login";
    std::optional<EndToEnd::Geometry> icon = session.IconShowing(OnlineGreen);
    ASSERT_TRUE(icon.has_value()) << "no online icon in the tray";
    Screenshot(e2e, "1-logged-in");

    e2e.RunTool("xdotool", {"windowactivate", "--sync", std::to_string(session.bar)});
    e2e.Key("alt+F4");
    // The question is modal: the desktop keeps it above the bar, which stays above the others.
    EndToEnd::WindowId question = 0;
    ASSERT_TRUE(WaitUntil([&] { return (question = session.QuestionShown()) != 0; }, 30s)) << "no quit question";
    EXPECT_TRUE(WaitUntil([&] {
        return e2e.RunTool("xprop", {"-id", std::to_string(question), "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE") !=
               std::string::npos;
    }, 30s)) << "the question may go under the bar";
    ASSERT_TRUE(session.Answer(QuestionCancelX));
    ASSERT_NE(WaitForMainBar(e2e), 0u) << "the bar went";

    ASSERT_TRUE(session.OpenMenu(*icon).has_value()) << "no tray menu after Alt+F4";
    Screenshot(e2e, "2-tray-menu");
    e2e.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !session.MenuShown(); }, 30s)) << "Escape left the menu open";
    ASSERT_TRUE(session.OpenMenu(*icon).has_value());
    ClickAt(e2e, 300, 500, 1);  // the desktop
    EXPECT_TRUE(WaitUntil([&] { return !session.MenuShown(); }, 30s)) << "a press on the desktop left the menu open";
    Screenshot(e2e, "3-menu-closed");

    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    // The program logs in again within milliseconds: too soon to see it offline in between.
    const size_t loginsBefore = xmpp.GetLogins().size();
    ASSERT_TRUE(xmpp.Drop(DemoJid));
    EXPECT_TRUE(WaitUntil([&] { return xmpp.GetLogins().size() > loginsBefore; }, 60s) &&
                xmpp.WaitForOnline(DemoJid, 60s)) << "no reconnection";
    Screenshot(e2e, "4-reconnected");
    ASSERT_TRUE(session.Running());

    const auto menu = session.OpenMenu(*icon);
    ASSERT_TRUE(menu.has_value());
    ClickAt(e2e, menu->x + 50, menu->y + 144, 1);  // "注销", the fifth row
    ASSERT_TRUE(session.Answer(QuestionConfirmX)) << "no logout question";
    ASSERT_TRUE(WaitUntil([&] { return !xmpp.IsOnline(DemoJid); }, 30s));
    EXPECT_TRUE(session.IconShowing(OfflineGrey).has_value()) << "the icon stayed online after the logout";
    EXPECT_NE(e2e.FindWindow("^Shopdesk$"), 0u) << "no login window";
    Screenshot(e2e, "5-logged-out");
    ASSERT_TRUE(session.Running());
}

// An outage the platform holds: the connection notice shows while the program tries in vain,
// in the corner of the screen where the tray is, and leaves the icon free: its menu's "注销"
// still ends the session.
TEST(DesktopEndToEnd, DuringAnOutageTheReconnectTipLeavesTheTrayMenuWithinReach)
{
    DesktopSession session;
    EndToEnd& e2e = session.e2e;
    ASSERT_TRUE(session.panel.has_value()) << "no tray host";
    ASSERT_TRUE(session.LogIn()) << "no main bar after the login";
    ASSERT_TRUE(session.IconShowing(OnlineGreen).has_value()) << "no online icon in the tray";

    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    xmpp.RefuseConnections(true);
    ASSERT_TRUE(xmpp.Drop(DemoJid));
    EndToEnd::WindowId tip = 0;
    ASSERT_TRUE(WaitUntil([&] {
        tip = VisibleProgramWindow(e2e, [](const EndToEnd::Geometry& g) {
            return g.width == ReconnectTipWidth && g.height == ReconnectTipHeight;
        });
        return tip != 0;
    }, 60s)) << "no reconnect tip";
    std::optional<EndToEnd::Geometry> icon;
    ASSERT_TRUE(WaitUntil([&] { return (icon = FindTrayIcon(e2e, *session.panel)).has_value(); }, 30s))
        << "no icon in the tray";
    Screenshot(e2e, "1-outage");
    const EndToEnd::Geometry shown = e2e.WindowGeometry(tip);
    const bool apart = shown.x + shown.width <= icon->x || icon->x + icon->width <= shown.x ||
                       shown.y + shown.height <= icon->y || icon->y + icon->height <= shown.y;
    EXPECT_TRUE(apart) << "the tip " << DesktopSession::Describe(shown) << " covers the icon "
                       << DesktopSession::Describe(*icon);

    const auto menu = session.OpenMenu(*icon);
    ASSERT_TRUE(menu.has_value()) << "no tray menu during the outage";
    Screenshot(e2e, "2-tray-menu");
    ClickAt(e2e, menu->x + 50, menu->y + 144, 1);  // "注销", the fifth row
    ASSERT_TRUE(session.Answer(QuestionConfirmX)) << "no logout question";
    EXPECT_NE(e2e.FindWindow("^Shopdesk$"), 0u) << "no login window";
    Screenshot(e2e, "3-logged-out");
    xmpp.RefuseConnections(false);
    ASSERT_TRUE(session.Running());
}

// The bar is dragged to the top edge; the pointer leaves and comes back. Whether or not the
// window manager lets it slide above the screen, its buttons show once the pointer is on it.
TEST(DesktopEndToEnd, TheBarAtTheTopEdgeShowsItsButtonsWhenThePointerComesBack)
{
    DesktopSession session(false);
    EndToEnd& e2e = session.e2e;
    ASSERT_TRUE(session.LogIn()) << "no main bar after the login";
    const EndToEnd::Geometry placed = e2e.WindowGeometry(session.bar);
    e2e.RunTool("xdotool", {"windowmove", "--sync", std::to_string(session.bar), std::to_string(placed.x), "0"});
    ASSERT_TRUE(WaitUntil([&] { return e2e.WindowGeometry(session.bar).y == 0; }, 30s));
    e2e.MoveTo(session.bar, 150, 50);
    e2e.RunTool("xdotool", {"mousemove", "900", "600"});
    // Up out of sight, or back where it was with its buttons after the refused slide.
    ASSERT_TRUE(WaitUntil([&] {
        return e2e.WindowGeometry(session.bar).y < -90 || BarButtonsShown(e2e, session.bar);
    }, 30s));
    Screenshot(e2e, "1-pointer-away");

    e2e.RunTool("xdotool", {"mousemove", std::to_string(placed.x + 150), "1"});
    EXPECT_TRUE(WaitUntil([&] {
        return e2e.WindowGeometry(session.bar).y == 0 && BarButtonsShown(e2e, session.bar);
    }, 30s)) << "the bar shows no buttons under the pointer";
    Screenshot(e2e, "2-pointer-back");
}

// Without a tray host no icon could bring a hidden bar back: minimised, it waits in the
// desktop's task bar, from where the desktop brings it back.
TEST(DesktopEndToEnd, MinimisedWithoutATrayHostTheBarWaitsInTheTaskBar)
{
    DesktopSession session(false);
    EndToEnd& e2e = session.e2e;
    ASSERT_TRUE(session.LogIn()) << "no main bar after the login";
    const std::string bar = std::to_string(session.bar);
    const EndToEnd::Geometry geometry = e2e.WindowGeometry(session.bar);
    ClickAt(e2e, geometry.x + geometry.width - BarMinimiseFromRight, geometry.y + BarCaptionButtonY, 1);
    const auto state = [&] { return e2e.RunTool("xprop", {"-id", bar, "_NET_WM_STATE"}); };
    ASSERT_TRUE(WaitUntil([&] { return state().find("_NET_WM_STATE_HIDDEN") != std::string::npos; }, 30s))
        << state();
    EXPECT_EQ(state().find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << "kept out of the task bar";
    Screenshot(e2e, "1-minimised");

    e2e.RunTool("xdotool", {"windowactivate", "--sync", bar});  // the task bar's click
    EXPECT_NE(WaitForMainBar(e2e), 0u);
    EXPECT_TRUE(WaitUntil([&] { return state().find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos; }, 30s))
        << "back out of the task bar: " << state();
    Screenshot(e2e, "2-brought-back");
    // The engine's threads log from the start; the log is set up before them.
    EXPECT_EQ(session.Terminal().find("No appenders"), std::string::npos) << session.Terminal();
}

// The chat window's picture dialog opens centred on the chat window, where the always-on-top
// bar may stand: the desktop keeps the modal dialog above the bar, so a click on its "打开"
// takes the picture even with the bar moved right over the button.
TEST(DesktopEndToEnd, ThePictureDialogStaysAboveTheBarAndItsOpenButtonTakesThePicture)
{
    DesktopSession session(false);
    EndToEnd& e2e = session.e2e;
    ASSERT_TRUE(session.LogIn()) << "no main bar after the login";
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    ASSERT_TRUE(xmpp.Push(DemoJid, ParseStanza("<message id='e2e-pic' type='chat' from='buyer@im.korvex.test/pc' to='" +
                                               std::string(DemoJid) + "'><body>有图吗</body></message>")));
    const EndToEnd::WindowId chat = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(chat, 0u) << "no chat window";
    e2e.RunTool("xdotool", {"windowactivate", "--sync", std::to_string(chat)});
    const EndToEnd::Geometry chatPlace = e2e.WindowGeometry(chat);
    // The conversation's panel comes with the buyer's message: the button is pressed until it is there.
    EndToEnd::WindowId dialog = 0;
    for (int press = 0; press < 6 && dialog == 0; ++press)
    {
        e2e.Click(chat, ChatPictureButtonX, chatPlace.height - ChatToolbarFromBottom);
        dialog = e2e.FindWindow("^Open Image File$", 5s);
    }
    ASSERT_NE(dialog, 0u) << "no picture dialog";
    EXPECT_TRUE(WaitUntil([&] { return StackedAbove(e2e, dialog, session.bar); }, 30s)) << "the dialog is under the bar";

    // The picture's path in the dialog's location field; the dialog at a size that keeps its
    // buttons on the screen, and the bar moved right over its "打开" at the bottom right.
    e2e.RunTool("xdotool", {"windowactivate", "--sync", std::to_string(dialog)});
    e2e.Key("ctrl+l");
    e2e.Paste(e2e.Installed("images/" + std::string(InstalledPicture)));
    e2e.RunTool("xdotool", {"windowsize", "--sync", std::to_string(dialog), "900", "600"});
    const EndToEnd::Geometry dialogPlace = e2e.WindowGeometry(dialog);
    const int openX = dialogPlace.x + dialogPlace.width - DialogOpenFromRight;
    const int openY = dialogPlace.y + dialogPlace.height - DialogOpenFromBottom;
    e2e.RunTool("xdotool", {"windowmove", "--sync", std::to_string(session.bar), std::to_string(openX - 100),
                            std::to_string(openY - 40)});
    ASSERT_TRUE(WaitUntil([&] {
        const EndToEnd::Geometry bar = e2e.WindowGeometry(session.bar);
        return bar.x <= openX && openX < bar.x + bar.width && bar.y <= openY && openY < bar.y + bar.height;
    }, 30s)) << "the bar did not move over the button";
    EXPECT_TRUE(StackedAbove(e2e, dialog, session.bar));
    Screenshot(e2e, "1-picture-chosen-bar-below");
    ClickAt(e2e, openX, openY, 1);
    ASSERT_TRUE(WaitUntil([&] { return !ProgramWindowNamed(e2e, "Open Image File"); }, 30s)) << "the dialog stayed";
    Screenshot(e2e, "2-picture-in-editor");
    e2e.RunTool("xdotool", {"windowactivate", "--sync", std::to_string(chat)});
    e2e.Key("Return");
    EXPECT_FALSE(xmpp.WaitForStanza(DemoJid, "<message*<body>*img*</body>*", 30s).empty()) << "no picture reached the buyer";
    Screenshot(e2e, "3-picture-sent");
}
