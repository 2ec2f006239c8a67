// The drawn popups on a display of their own, with real pointer moves and presses.
#include "../ScreenShotOptionsFixture.h"
#include "../TrayIconFixture.h"
#include "../TrayMenuFixture.h"

#include <wx/display.h>
#include <wx/uiaction.h>

namespace
{
TEST_F(TrayIconTest, AMenuOpenedNearAnEdgeOfTheDisplayStaysOnIt)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    for (const wxPoint pointer : {wxPoint(600, 10), wxPoint(600, 700), wxPoint(1275, 790), wxPoint(2, 790)})
    {
        wxUIActionSimulator().MouseMove(pointer);
        ASSERT_TRUE(PumpUntil([pointer] { return wxGetMousePosition() == pointer; }));
        icon->OnMenuRequest();
        TrayWindow* menu = icon->GetMenu(false);
        ASSERT_NE(nullptr, menu);
        EXPECT_TRUE(menu->IsShown());
        const wxRect display = wxDisplay(0u).GetGeometry();
        EXPECT_TRUE(display.Contains(menu->GetScreenRect())) << "pointer at " << pointer.x << "," << pointer.y;
        EXPECT_FALSE(menu->GetScreenRect().Contains(pointer)) << "the pointer stays outside";
        menu->Dismiss();
    }
}

// Real presses on the test display: the popup holds no grab, so a press elsewhere in the
// program closes it and still reaches the window it was aimed at.
TEST_F(TrayMenuTest, APressOnAnotherWindowClosesTheMenuAndReachesThatWindow)
{
    TrayWindow* menu = Menu(false);
    int ownerPresses = 0;
    owner->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++ownerPresses;
        event.Skip();
    });
    ASSERT_TRUE(PumpUntil([this] { return owner->IsShownOnScreen(); }));
    menu->Popup({700, 100});
    ASSERT_TRUE(PumpUntil([menu] { return menu->IsShownOnScreen(); }));

    wxUIActionSimulator input;
    input.MouseMove(menu->GetScreenPosition() + wxPoint(20, 40));
    ASSERT_TRUE(PumpUntil([menu] { return menu->GetChosenId() == 11002; })) << "the pointer reaches the menu";

    input.MouseMove(owner->GetScreenPosition() + wxPoint(150, 100));
    ASSERT_TRUE(PumpUntil([this] { return owner->GetScreenRect().Contains(wxGetMousePosition()); }));
    input.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !menu->IsShown() && ownerPresses == 1; }));
    EXPECT_TRUE(chosen.empty());
}

// The menu is opened from the tray, a window of another program: a press on the desktop or
// Escape has to reach it all the same.
TEST_F(TrayMenuTest, EscapeOrAPressOutsideTheProgramClosesTheMenu)
{
    TrayWindow* menu = Menu(false);
    ASSERT_TRUE(PumpUntil([this] { return owner->IsShownOnScreen(); }));
    wxUIActionSimulator input;
    const wxPoint desktop(60, 700);
    for (bool escape : {true, false})
    {
        menu->Popup({700, 100});
        ASSERT_TRUE(PumpUntil([menu] { return menu->IsShownOnScreen(); }));
        if (escape)
        {
            input.Char(WXK_ESCAPE);
        }
        else
        {
            input.MouseMove(desktop);
            ASSERT_TRUE(PumpUntil([desktop] { return wxGetMousePosition() == desktop; }));
            input.MouseClick();
        }
        EXPECT_TRUE(PumpUntil([menu] { return !menu->IsShown(); })) << (escape ? "Escape" : "a press on the desktop");
    }
    EXPECT_TRUE(chosen.empty());
}

// Closed by Escape and opened again at once from the tray: the focus the first showing lost
// reaches the menu only at idle time, when it shows again. That loss is no press outside.
TEST_F(TrayMenuTest, AFocusLossOfAnEarlierShowingLeavesTheMenuOpen)
{
    TrayWindow* menu = Menu(false);
    ASSERT_TRUE(PumpUntil([this] { return owner->IsShownOnScreen(); }));
    menu->Popup({700, 100});
    ASSERT_TRUE(PumpUntil([menu] { return menu->IsShownOnScreen(); }));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([menu] { return !menu->IsShown(); }));

    menu->Popup({700, 100});
    wxFocusEvent late(wxEVT_KILL_FOCUS, menu->GetId());
    late.SetEventObject(menu);
    menu->HandleWindowEvent(late);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_TRUE(PumpUntil([menu] { return menu->IsShownOnScreen(); }));
    menu->Dismiss();
}

TEST_F(ScreenShotOptionsTest, APressOnAnotherWindowClosesThePopupAndUnpressesItsButton)
{
    popup->BuildItems(false, false, 0);
    ASSERT_TRUE(PumpUntil([this] { return owner->IsShownOnScreen(); }));
    Open();
    ASSERT_TRUE(PumpUntil([this] { return popup->IsShownOnScreen(); }));
    int ownerPresses = 0;
    body->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++ownerPresses;
        event.Skip();
    });

    wxUIActionSimulator input;
    input.MouseMove(anchor->GetScreenPosition() + wxPoint(5, 5));
    ASSERT_TRUE(PumpUntil([this] { return anchor->GetScreenRect().Contains(wxGetMousePosition()); }));
    int anchorPresses = 0;
    anchor->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++anchorPresses;
        event.Skip();
    });
    input.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return anchorPresses == 1; }));
    input.MouseUp();
    EXPECT_TRUE(popup->IsShown()) << "a press on its own button leaves the popup to that button";

    input.MouseMove(popup->GetScreenPosition() + wxPoint(90, 40));
    ASSERT_TRUE(PumpUntil([this] { return popup->GetHoveredRow() == 1; }));
    input.MouseMove(owner->GetScreenPosition() + wxPoint(250, 170));
    ASSERT_TRUE(PumpUntil([this] { return owner->GetScreenRect().Contains(wxGetMousePosition()); }));
    input.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !popup->IsShown() && ownerPresses == 1; }));
    EXPECT_FALSE(anchor->GetValue());
    EXPECT_EQ(wxString::FromUTF8("截屏"), anchor->GetToolTipText());
    EXPECT_TRUE(calls.empty());
}
} // namespace
