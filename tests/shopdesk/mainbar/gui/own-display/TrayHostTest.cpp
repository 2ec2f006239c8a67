// The tray icon in a real tray host (trayer at the bottom of the display), clicked with
// xdotool as a merchant's clicks reach it.
#include "../TrayIconFixture.h"
#include "ChildProcess.h"

#include "bus/LoginCommand.h"
#include "dialogs/UserTipTitleDialog.h"
#include "mainbar/TrayWindow.h"

#include <wx/display.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Runs a command-line tool to its end, waiting at most 30 seconds, and returns what it printed;
// the exit code isn't looked at.
wxString RunTool(const std::string& program, const std::vector<std::string>& arguments)
{
    ChildProcess::Options options;
    options.output = ChildProcess::Output::Capture;
    ChildProcess tool(program, arguments, options);
    tool.WaitForExit(std::chrono::seconds(30));
    return wxString::FromUTF8(tool.GetOutput().c_str());
}

// The screen rectangle of a listed window: "... WxH+x+y  +X+Y" as `xwininfo -tree` writes it.
std::optional<wxRect> ListedRect(const wxString& line)
{
    // For a line ending in "160x24+0+0  +1120+776", cutting at the last space and trimming leaves
    // "160x24+0+0" as the size, and the text after that space is the absolute position. The
    // offsets inside the size part are relative to the parent and are dropped.
    wxString size = line.BeforeLast(' ').Trim().AfterLast(' ');
    const wxString absolute = line.AfterLast(' ');
    long width = 0;
    long height = 0;
    long x = 0;
    long y = 0;
    // From the same line x is 1120, y 776, width 160 and height 24. A line that fails any of these
    // conversions, such as a heading, describes no window and gives nullopt.
    if (!absolute.StartsWith("+") || !absolute.Mid(1).BeforeFirst('+').ToLong(&x) ||
        !absolute.AfterLast('+').ToLong(&y) || !size.BeforeFirst('x').ToLong(&width) ||
        !size.AfterFirst('x').BeforeFirst('+').ToLong(&height))
        return std::nullopt;
    return wxRect(x, y, width, height);
}

// The icon window docked into trayer's panel window.
std::optional<wxRect> FindDockedIcon()
{
    // The tree lists a parent before its children, so the panel's rectangle is known by the time
    // the icon's line comes.
    std::optional<wxRect> panel;
    wxStringTokenizer lines(RunTool("xwininfo", {"-root", "-tree"}), "\n");
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        const std::optional<wxRect> rect = ListedRect(line);
        if (!rect)
            continue;
        // The first listed window after the panel that lies wholly inside it and is wider than 4
        // pixels is taken for the icon.
        if (line.Contains("\"panel\""))
            panel = rect;
        else if (panel && panel->Contains(*rect) && rect->width > 4)
            return rect;
    }
    return std::nullopt;
}

// Starts a real tray host around the icon fixture. Cases call Docked() first: it finds the icon's
// rectangle, which ClickIcon() then aims at.
class TrayHostTest : public TrayIconTest
{
protected:
    void SetUp() override
    {
        trayer = std::make_unique<ChildProcess>(
            "trayer",
            std::vector<std::string>{"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                                     "--SetDockType", "true"},
            ChildProcess::Options{});
        // The panel must exist before the base fixture sets up the icon, so that there is a host
        // to dock into.
        ASSERT_TRUE(PumpUntil([] { return RunTool("xwininfo", {"-root", "-tree"}).Contains("\"panel\""); }));
        TrayIconTest::SetUp();
        Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});  // the tray menu's parent
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the icon's fixture goes while its host still runs.
        TrayIconTest::TearDown();
        trayer.reset();
    }

    void ClickIcon(int button)
    {
        // Uses the rectangle stored by Docked(); before that call it is empty and the click would
        // land at (0, 0). X buttons are numbered 1 for left and 3 for right.
        const wxPoint middle(icon_.x + icon_.width / 2, icon_.y + icon_.height / 2);
        RunTool("xdotool", {"mousemove", std::to_string(middle.x), std::to_string(middle.y), "click", std::to_string(button)});
    }

    bool Docked()
    {
        // Docking takes place in another process, so the window tree is read again until the icon
        // turns up.
        if (!PumpUntil([this] {
                const auto found = FindDockedIcon();
                if (found)
                    icon_ = *found;
                return found.has_value();
            }))
        {
            // A non-fatal failure that puts the whole window tree in the log; returning false lets
            // the caller's ASSERT_TRUE end the case.
            ADD_FAILURE() << RunTool("xwininfo", {"-root", "-tree"});
            return false;
        }
        return icon->IsAvailable();
    }

    std::unique_ptr<ChildProcess> trayer;
    wxRect icon_;
};

TEST_F(TrayHostTest, ALeftClickReachesTheIconAndARightClickOpensTheMenuAboveIt)
{
    ASSERT_TRUE(Docked());
    EXPECT_GT(icon_.y, wxDisplay(0u).GetGeometry().height / 2) << "the tray sits at the bottom";

    // Updates logged during set-up would otherwise satisfy the wait below without any click.
    log.updates.clear();
    ClickIcon(1);
    EXPECT_TRUE(PumpUntil([this] { return !log.updates.empty(); }));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{UI_LOGIN, LOGIN_CMD_TO_FRONT}}), log.updates) << "logged out: the login window";

    ClickIcon(3);
    // GetMenu(false) may still be null while the click is on its way, hence the check before
    // IsShown().
    ASSERT_TRUE(PumpUntil([this] { return icon->GetMenu(false) && icon->GetMenu(false)->IsShown(); }));
    const wxRect menu = icon->GetMenu(false)->GetScreenRect();
    EXPECT_LT(menu.GetBottom(), icon_.y + icon_.height / 2) << "above the pointer";
    EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(menu));
}

// During an outage the icon's menu is the merchant's way to log out or quit: the connection
// notice, above every window, leaves the icon free for the click that opens it.
TEST_F(TrayHostTest, TheReconnectTipLeavesTheIconToTheMerchantsClick)
{
    ASSERT_TRUE(Docked());
    // Created without a parent, so the case destroys the tip itself at the end.
    UserTipTitleDialog* tip = UserTipTitleDialog::CreateReconnectTip(nullptr);
    tip->ShowConnectionLost();
    ASSERT_TRUE(PumpUntil([tip] { return tip->IsShownOnScreen(); }));
    EXPECT_FALSE(tip->GetScreenRect().Intersects(icon_))
        << "tip " << tip->GetScreenRect().x << "," << tip->GetScreenRect().y << ", icon " << icon_.x << "," << icon_.y;

    // The rectangles not meeting isn't enough: the click has to get through while the tip is still
    // up.
    ClickIcon(3);
    EXPECT_TRUE(PumpUntil([this] { return icon->GetMenu(false) && icon->GetMenu(false)->IsShown(); }));
    tip->Destroy();
}
} // namespace
