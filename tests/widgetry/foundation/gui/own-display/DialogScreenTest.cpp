/*
 * Looks at what really reaches the screen: the dialog's cut corners, the triangle of a drop-down
 * button and the shadow around a dialog. Windows are shown, the event loop is pumped until a
 * condition holds, and then pixels are copied from the screen and compared. The helper programs
 * xsetroot and xcompmgr provide a known root colour and a compositor, and each must have taken
 * effect before a dialog is created.
 */
#include "BorderlessDialog.h"
#include "ChildProcess.h"
#include "RoundedCornerButton.h"
#include "ShadowWindow.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <functional>
#include <optional>

#include "PumpUntil.h"

namespace
{
// Shows `shown` and waits until a paint of `painted` after the window was mapped has reached
// the screen.
bool ShowAndRepaint(wxWindow* painted, wxWindow* shown)
{
    int paints = 0;
    painted->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    shown->Show();
    if (!PumpUntil([&] { return paints > 0; }))
        return false;
    // Counts from here, so that just a paint following the Refresh below ends the wait.
    const int before = paints;
    painted->Refresh();
    const bool ok = PumpUntil([&] { return paints > before; });
    // One more turn copies GTK's buffer to the window.
    wxTheApp->Yield(true);
    return ok;
}

wxImage GrabScreenArea(wxDC& source, const wxRect& rect)
{
    wxBitmap picture(rect.GetSize());
    wxMemoryDC target(picture);
    target.Blit(0, 0, rect.width, rect.height, &source, rect.x, rect.y);
    // Releases the picture from the DC before it is converted.
    target.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

wxColour ScreenPixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void UseInstalledTheme()
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
}
}

TEST(DialogScreenTest, TheRoundedOutlineShowsTheRootWindowInItsCorner)
{
    UseInstalledTheme();
    ChildProcess root("xsetroot", {"-solid", "#00ff00"}, {});
    const std::optional<ChildProcess::Exit> rootSet = root.WaitForExit(std::chrono::seconds(30));
    ASSERT_TRUE(rootSet && rootSet->Succeeded());
    auto* dialog = new BorderlessDialog(nullptr, wxID_ANY, "", wxDefaultPosition, wxSize(200, 150));
    dialog->SetBackgroundColour(*wxWHITE);
    ASSERT_TRUE(ShowAndRepaint(dialog, dialog));
    // Without a window manager the position given at creation does not reach the server.
    dialog->Move(40, 40);
    ASSERT_TRUE(PumpUntil([&] { return dialog->GetScreenPosition() == wxPoint(40, 40); }));
    wxTheApp->Yield(true);
    wxScreenDC screen;
    const wxImage corner = GrabScreenArea(screen, wxRect(40, 40, 10, 10));
    // Pixel (0, 0) lies outside the rounded outline and shows the green root; (5, 5) is already
    // inside and shows the dialog's white.
    EXPECT_EQ(ScreenPixelAt(corner, 0, 0).GetAsString(wxC2S_HTML_SYNTAX), "#00FF00");
    EXPECT_EQ(ScreenPixelAt(corner, 5, 5).GetAsString(wxC2S_HTML_SYNTAX), "#FFFFFF");
    dialog->Destroy();
}

TEST(DialogScreenTest, ADropDownButtonDrawsItsTriangleInsteadOfTheLabel)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "split", wxPoint(0, 0), wxSize(60, 40), wxBORDER_NONE);
    frame->SetBackgroundColour(*wxWHITE);
    auto* panel = new wxWindow(frame, wxID_ANY);
    auto* button = new RoundedCornerButton(panel, wxID_ANY, "W", wxPoint(0, 0), wxSize(30, 20));
    // With all five backgrounds white, a dark pixel can come only from what is drawn on top.
    button->SetBackgroundColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    button->SetForegroundColour(*wxBLACK);
    button->SetDropDown(true);
    ASSERT_TRUE(ShowAndRepaint(button, frame));
    // A child window's own surface does not read back on GTK 3: the screen does.
    wxScreenDC screen;
    const wxImage pixels = GrabScreenArea(screen, wxRect(button->GetScreenPosition(), wxSize(30, 20)));
    struct Probe
    {
        wxPoint at;
        bool dark;
    };
    // The triangle points down: its row 8 is dark from x = 12 to 18, its middle column is dark at
    // row 9, and row 14 is below its tip. The remaining points lie to its sides.
    const Probe probes[] = {{{15, 9}, true}, {{12, 8}, true}, {{18, 8}, true}, {{15, 14}, false},
                            {{8, 7}, false}, {{22, 7}, false}, {{5, 10}, false}};
    for (const Probe& probe : probes)
        EXPECT_EQ(ScreenPixelAt(pixels, probe.at.x, probe.at.y).Red() < 128, probe.dark)
            << probe.at.x << ", " << probe.at.y;
    frame->Destroy();
}

TEST(DialogScreenTest, WithACompositorTheShadowFollowsMoveSizeHideAndShow)
{
    UseInstalledTheme();
    CWndShadow::Initialize();
    ChildProcess compositor("xcompmgr", {}, {});
    ASSERT_TRUE(PumpUntil([] { return ShadowWindow::IsCompositing(); }));

    auto* dialog = new BorderlessDialog(nullptr, wxID_ANY, "login", wxPoint(100, 100), wxSize(200, 150));
    const CWndShadow& shadow = dialog->GetShadow();
    dialog->Show();
    EXPECT_TRUE(PumpUntil([&] { return shadow.IsShown(); }));
    // The shadow reaches 6 pixels beyond the dialog on each side: 100 - 6 = 94, 200 + 12 = 212 and
    // 150 + 12 = 162.
    EXPECT_EQ(shadow.GetShadowRect(), wxRect(94, 94, 212, 162));
    // Right of the dialog, once the compositor drew it: shaded next to it, the bare root 15
    // pixels away.
    EXPECT_TRUE(PumpUntil([] {
        wxScreenDC screen;
        // The dialog ends at x = 300, so index 1 lies within the shadow's 6 pixels and index 15
        // well past them.
        const wxImage beside = GrabScreenArea(screen, wxRect(300, 170, 20, 1));
        return beside.GetRed(1, 0) < beside.GetRed(15, 0);
    }));

    dialog->Move(150, 120);
    EXPECT_TRUE(PumpUntil([&] { return shadow.GetShadowRect().GetPosition() == wxPoint(144, 114); }));

    dialog->SetSize(250, 180);
    EXPECT_TRUE(PumpUntil([&] { return shadow.GetShadowRect().GetSize() == wxSize(262, 192); }));

    dialog->Hide();
    EXPECT_TRUE(PumpUntil([&] { return !shadow.IsShown(); }));
    dialog->Show();
    EXPECT_TRUE(PumpUntil([&] { return shadow.IsShown(); }));

    dialog->Destroy();
    // Lets the delayed destruction happen while the compositor is still running.
    wxTheApp->Yield(true);
    compositor.Stop();
}
