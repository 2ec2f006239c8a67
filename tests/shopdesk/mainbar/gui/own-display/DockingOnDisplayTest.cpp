// The bar on a display of its own, the real pointer crossing it.
#include "../MainBarHelpers.h"
#include "bus/MainBarCommand.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>

namespace
{
TEST_F(MainBarTest, TheBarSaysWhetherItIsInView)
{
    // InScreen() is read after each move and has to follow the bar's real position: 1 when docked,
    // 0 once slid up to y = -97, and 1 again at (200, 300).
    MainBarDialog* bar = DockedBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("1", InScreen()) << "docked at the top";
    SlideUp(bar);
    EXPECT_EQ(-97, bar->GetPosition().y);
    EXPECT_EQ("0", InScreen()) << "slid up";
    bar->Move(200, 300);
    EXPECT_EQ("1", InScreen());

    // The click is a made-up button event run through the button's own handlers at once, so the
    // checks below need no pumping.
    wxCommandEvent minimize(wxEVT_BUTTON, bar->GetMinimizeButton()->GetId());
    minimize.SetEventObject(bar->GetMinimizeButton());
    bar->GetMinimizeButton()->ProcessWindowEvent(minimize);
    GtkWindow* window = GTK_WINDOW(bar->GetHandle());
    // Minimised here means still shown but listed in the task bar, so IsShown() alone can't tell
    // whether the merchant sees the bar.
    EXPECT_TRUE(bar->IsShown()) << "no tray host here: a hidden bar could not come back";
    EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(window)) << "the task bar shows it";
    EXPECT_EQ("0", InScreen()) << "minimised";
    Dispatch(BAR_CMD_SHOW);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(window));
    EXPECT_EQ("1", InScreen());
}

// The real pointer on the test display crosses the bar; the docking follows it.
TEST_F(MainBarTest, TheDockingSwitchesTheBarsLook)
{
    MainBarDialog* bar = DockedBar();
    ASSERT_NE(nullptr, bar);
    wxPanel* main = MainPanelOf(bar);
    ASSERT_NE(nullptr, main);
    SlideUp(bar);
    EXPECT_FALSE(main->IsShown()) << "only the strip while out of sight";

    Dispatch(BAR_CMD_SHOW);
    // Read before any event is pumped, so the slide is still under way; the final state has to be
    // waited for.
    EXPECT_EQ(AS_RESTORING, bar->GetDocking().GetState());
    EXPECT_TRUE(main->IsShown()) << "the look switches back before the slide";
    EXPECT_TRUE(PumpUntil([bar] { return bar->GetDocking().GetState() == AS_RESTORED; }));
    EXPECT_EQ(0, bar->GetPosition().y);

    wxUIActionSimulator pointer;
    pointer.MouseMove(bar->GetPosition() + wxPoint(150, 90));
    // The docking must have noticed the pointer inside before it moves away, or there may be no
    // leaving to react to.
    ASSERT_TRUE(PumpUntil([bar] { return bar->GetDocking().IsPointerInside(); }));
    pointer.MouseMove(wxPoint(900, 600));
    EXPECT_TRUE(PumpUntil([bar] { return bar->GetDocking().GetState() == AS_HIDDEN; }));
}
} // namespace
