// What the merchant set in one run of the program is there in the next: a desktop with a window
// manager (openbox) and a tray host (trayer), the program quit from the tray and started again.
// Each case leaves screenshots of its steps in its folder (kept on failure, or with
// SHOPDESK_KEEP_TEST_FOLDERS).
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
const char* const RestartSeller = "demo@im.korvex.test";
const char* const RestartBuyer = "buyer@im.korvex.test";
// One of the demo merchant's keyword replies.
const char* const RestartKeyword = "发货";
const char* const RestartKeywordReply = "今天下单，48 小时内发货。";
constexpr int RestartLoginWidth = 350;
constexpr int RestartLoginHeight = 400;
// The settings window and what the case presses in it.
constexpr int RestartSettingsWidth = 754;
constexpr int RestartSettingsHeight = 600;
constexpr int RestartReplyPageEntryX = 82;
constexpr int RestartReplyPageEntryY = 165;
constexpr int RestartAutoReplyCheckX = 187;
constexpr int RestartAutoReplyCheckY = 423;
constexpr int RestartSaveX = 625;
constexpr int RestartSaveY = 584;
// The signed-in tray menu: everything below its fifth row is "退出".
constexpr int RestartSignedInMenuWidth = 120;
constexpr int RestartSignedInMenuHeight = 200;
constexpr int RestartExitRowY = 180;
// The quit question and its "确定".
constexpr int RestartQuestionWidth = 330;
constexpr int RestartQuestionHeight = 160;
constexpr int RestartQuestionConfirmX = 95;
constexpr int RestartQuestionButtonY = 132;

std::string RestartKeywordMessage(const std::string& id)
{
    return "<message id='" + id + "' type='chat' from='" + std::string(RestartBuyer) + "/pc' to='" + RestartSeller +
           "'><body>" + RestartKeyword + "</body></message>";
}

// The program on the case's desktop, logged in as the demo merchant.
class RestartSession
{
public:
    explicit RestartSession(EndToEnd& e2e) : e2e_(e2e) {}

    // Starts the program and logs in; the login window keeps the account of an earlier run.
    ChildProcess* Start(bool firstRun)
    {
        ChildProcess& program = e2e_.StartShopdesk();
        // Found by its size: the tray icon's window carries the program's name as well, and a
        // search by name that met the icon first typed the login into it. A sanitized start
        // beside a loaded machine's other work can take more than the usual wait.
        EndToEnd::WindowId login = 0;
        WaitUntil([&] { return (login = VisibleWindowSized(e2e_, RestartLoginWidth, RestartLoginHeight)) != 0; }, 90s);
        EXPECT_NE(login, 0u) << "no login window";
        if (login == 0)
            return nullptr;
        // A window shows well before the desktop gives it the keyboard; under load the second
        // start's password and Enter went nowhere, and no login began.
        const bool keyboard = WaitUntil([&] { return ActiveWindow(e2e_) == login; }, 60s);
        EXPECT_TRUE(keyboard) << "the login window never had the keyboard";
        if (!keyboard)
            return nullptr;
        if (firstRun)
            LogInAsDemo(e2e_, login);
        else
            LogInAgainAsDemo(e2e_, login);
        const bool online = e2e_.Platform().GetXmppServer().WaitForOnline(RestartSeller, 30s);
        EXPECT_TRUE(online) << "the merchant is not online";
        return online && !::testing::Test::HasFatalFailure() ? &program : nullptr;
    }

    // Opens the settings from the bar's gear and waits until its content is drawn.
    EndToEnd::WindowId OpenSettings()
    {
        const auto gearOpensSettings = [&] {
            const auto bar = WaitForWindowSized(e2e_, MainBar::Width, MainBar::Height);
            if (!bar)
                return false;
            ClickAt(e2e_, bar->x + 155, bar->y + 70, 1);  // the gear, the second of the bar's buttons
            EndToEnd::WindowId found = 0;
            return WaitUntil([&] { return (found = VisibleWindowSized(e2e_, RestartSettingsWidth, RestartSettingsHeight)) != 0; }, 10s);
        };
        if (!(gearOpensSettings() || gearOpensSettings() || gearOpensSettings()))
            return 0;
        const EndToEnd::WindowId settings = VisibleWindowSized(e2e_, RestartSettingsWidth, RestartSettingsHeight);
        const EndToEnd::Geometry window = e2e_.WindowGeometry(settings);
        // The content follows the loads; the save button is drawn red once it shows.
        const bool drawn = WaitUntil([&] {
            const EndToEnd::Colour save = e2e_.ScreenPixel(window.x + RestartSaveX - 30, window.y + RestartSaveY);
            return save.red > 180 && save.green < 120;
        }, 30s);
        return drawn ? settings : 0;
    }

    // Saves the settings window and answers the "isAutoReply" the save sent.
    std::string Save(EndToEnd::WindowId settings)
    {
        const size_t before = SavesSoFar();
        const EndToEnd::Geometry window = e2e_.WindowGeometry(settings);
        ClickAt(e2e_, window.x + RestartSaveX, window.y + RestartSaveY, 1);
        if (!WaitUntil([&] { return SavesSoFar() > before; }, 30s))
            return "no save";
        WaitUntil([&] { return VisibleWindowSized(e2e_, RestartSettingsWidth, RestartSettingsHeight) == 0; }, 30s);
        return LastSave().Field("isAutoReply");
    }

    // Turns "自动回复" on from the settings and saves it; answers whether a save sent it on.
    bool TurnAutoReplyOn()
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            const EndToEnd::WindowId settings = OpenSettings();
            if (settings == 0)
                return false;
            const EndToEnd::Geometry window = e2e_.WindowGeometry(settings);
            // The page's content changes where the basic page shows its first check box.
            const EndToEnd::Colour basicPage = e2e_.ScreenPixel(window.x + 186, window.y + 106);
            ClickAt(e2e_, window.x + RestartReplyPageEntryX, window.y + RestartReplyPageEntryY, 1);
            WaitUntil([&] { return e2e_.ScreenPixel(window.x + 186, window.y + 106) != basicPage; }, 10s);
            Screenshot(e2e_, "auto-reply-page-" + std::to_string(attempt));
            ClickAt(e2e_, window.x + RestartAutoReplyCheckX, window.y + RestartAutoReplyCheckY, 1);
            if (Save(settings) == "1")
                return true;
        }
        return false;
    }

    // Quits from the tray's "退出" and the quit question; answers how the program ended.
    std::optional<ChildProcess::Exit> QuitFromTheTray(ChildProcess& program, const EndToEnd::Geometry& panel)
    {
        std::optional<EndToEnd::Geometry> icon;
        if (!WaitUntil([&] { return (icon = FindTrayIcon(e2e_, panel)).has_value(); }, 30s))
            return std::nullopt;
        ClickAt(e2e_, icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
        const auto menu = WaitForWindowSized(e2e_, RestartSignedInMenuWidth, RestartSignedInMenuHeight);
        if (!menu)
            return std::nullopt;
        ClickAt(e2e_, menu->x + 50, menu->y + RestartExitRowY, 1);
        std::optional<ChildProcess::Exit> exit;
        for (int press = 0; press < 3 && !exit; ++press)
        {
            if (const auto question = WaitForWindowSized(e2e_, RestartQuestionWidth, RestartQuestionHeight))
                ClickAt(e2e_, question->x + RestartQuestionConfirmX, question->y + RestartQuestionButtonY, 1);
            exit = program.WaitForExit(15s);
        }
        return exit;
    }

private:
    size_t SavesSoFar() const { return Saves().size(); }
    RecordedRequest LastSave() const { return Saves().back(); }
    std::vector<RecordedRequest> Saves() const
    {
        std::vector<RecordedRequest> saves;
        for (const RecordedRequest& request : e2e_.Platform().GetIMServer().GetRequests())
            if (request.path == "im/user/updateUserSetting")
                saves.push_back(request);
        return saves;
    }

    EndToEnd& e2e_;
};

// Drags the window's bottom right corner by (dx, dy) with the pointer, as the merchant does.
void RestartDragBottomRightCorner(EndToEnd& e2e, const EndToEnd::Geometry& window, int dx, int dy)
{
    // Inside the resize band: two pixels in from the right and bottom edges.
    int x = window.x + window.width - 2;
    int y = window.y + window.height - 2;
    e2e.RunTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y)});
    e2e.RunTool("xdotool", {"mousedown", "1"});
    // In steps, as a hand moves: the window manager follows each motion.
    const int steps = 4;
    for (int step = 1; step <= steps; ++step)
        e2e.RunTool("xdotool", {"mousemove", std::to_string(x + dx * step / steps), std::to_string(y + dy * step / steps)});
    e2e.RunTool("xdotool", {"mouseup", "1"});
}
} // namespace

// The merchant makes the chat window larger by its corner and turns "自动回复" on, quits from the
// tray and starts the program again: the chat window opens at the merchant's size, and a buyer's
// keyword gets its reply.
TEST(RestartEndToEnd, TheChatWindowsSizeAndTheAutoReplyOutliveAQuitFromTheTray)
{
    EndToEnd e2e;
    ASSERT_TRUE(StartWindowManager(e2e)) << "no window manager";
    e2e.StartPlatform();
    const auto panel = StartTrayHost(e2e);
    ASSERT_TRUE(panel.has_value()) << "no tray host";
    RestartSession session(e2e);
    ChildProcess* first = session.Start(true);
    ASSERT_NE(first, nullptr);

    const EndToEnd::WindowId chat = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(chat, 0u) << "no chat window";
    const EndToEnd::Geometry opened = e2e.WindowGeometry(chat);
    Screenshot(e2e, "1-chat-opened");
    const int wider = 120;
    const int taller = 80;
    RestartDragBottomRightCorner(e2e, opened, wider, taller);
    EndToEnd::Geometry dragged;
    ASSERT_TRUE(WaitUntil([&] {
        dragged = e2e.WindowGeometry(chat);
        return dragged.width == opened.width + wider && dragged.height == opened.height + taller;
    }, 20s)) << "the corner drag left the window " << dragged.width << " x " << dragged.height << " (it opened "
             << opened.width << " x " << opened.height << ")";
    EXPECT_EQ(dragged.x, opened.x);
    EXPECT_EQ(dragged.y, opened.y);
    Screenshot(e2e, "2-chat-dragged");

    ASSERT_TRUE(session.TurnAutoReplyOn()) << "no save turned 自动回复 on";
    const auto ended = session.QuitFromTheTray(*first, *panel);
    ASSERT_TRUE(ended.has_value()) << "the program did not end from the tray";
    EXPECT_TRUE(ended->Succeeded()) << ended->Describe();

    ChildProcess* second = session.Start(false);
    ASSERT_NE(second, nullptr);
    const EndToEnd::WindowId reopened = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(reopened, 0u) << "no chat window after the restart";
    EndToEnd::Geometry kept;
    EXPECT_TRUE(WaitUntil([&] {
        kept = e2e.WindowGeometry(reopened);
        return kept.width == dragged.width && kept.height == dragged.height;
    }, 10s)) << "the chat window opened " << kept.width << " x " << kept.height << " after the restart, not "
             << dragged.width << " x " << dragged.height;
    Screenshot(e2e, "3-chat-after-restart");

    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    ASSERT_TRUE(xmpp.Push(RestartSeller, ParseStanza(RestartKeywordMessage("restart-keyword"))));
    EXPECT_FALSE(xmpp.WaitForStanza(RestartSeller, std::string("<message*") + RestartKeywordReply + "*", 30s).empty())
        << "no keyword reply after the restart";
}
