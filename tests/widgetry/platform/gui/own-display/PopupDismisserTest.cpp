// On a display of its own: the popup closes when the focus leaves its window, and the windows
// of parallel tests would take the shared display's focus.
#include "Clicks.h"
#include "PopupDismisser.h"
#include "PumpUntil.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/popupwin.h>

#include <functional>

class PopupDismisserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(400, 300));
        frame->Show();
        popup = new wxPopupWindow(frame);
        popup->SetSize(frame->ClientToScreen(wxPoint(100, 100)).x, frame->ClientToScreen(wxPoint(100, 100)).y, 80, 60);
        popup->Show();
        dismisser = std::make_unique<PopupDismisser>(popup, [this] { ++dismissals; });
        dismisser->Arm();
    }

    void TearDown() override
    {
        dismisser.reset();
        popup->Destroy();
        frame->Destroy();
    }

    // Sends a mouse event at a client point of `target` through the normal processing, which
    // consults the application's event filters first.
    wxFrame* frame = nullptr;
    wxPopupWindow* popup = nullptr;
    std::unique_ptr<PopupDismisser> dismisser;
    int dismissals = 0;
};

TEST_F(PopupDismisserTest, PressesOutsideThePopupsScreenRectangleDismissIt)
{
    struct Case
    {
        const char* what;
        bool onPopup;
        wxEventType type;
        wxPoint point;
        bool dismisses;
    };
    const Case cases[] = {
        {"left press beside", false, wxEVT_LEFT_DOWN, {20, 20}, true},
        {"right press beside", false, wxEVT_RIGHT_DOWN, {20, 20}, true},
        {"middle press beside", false, wxEVT_MIDDLE_DOWN, {20, 20}, true},
        {"press on the owner under the popup", false, wxEVT_LEFT_DOWN, {110, 110}, false},
        {"press on the popup", true, wxEVT_LEFT_DOWN, {5, 5}, false},
        {"release beside", false, wxEVT_LEFT_UP, {20, 20}, false},
        {"motion beside", false, wxEVT_MOTION, {20, 20}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dismissals = 0;
        dismisser->Arm();
        MouseAt(c.onPopup ? static_cast<wxWindow*>(popup) : frame, c.type, c.point);
        EXPECT_EQ(dismissals, c.dismisses ? 1 : 0);
        EXPECT_EQ(dismisser->IsArmed(), !c.dismisses);
    }
}

TEST_F(PopupDismisserTest, FocusLeavingForAnotherWindowDismissesOnce)
{
    // A deactivation while the focus stays with the owner or the popup is no reason to close.
    wxActivateEvent deactivated(wxEVT_ACTIVATE, false);
    frame->GetEventHandler()->ProcessEvent(deactivated);
    frame->SetFocus();
    for (int round = 0; round < 20; ++round)
        wxTheApp->Yield(true);
    EXPECT_TRUE(dismisser->IsArmed());
    EXPECT_EQ(dismissals, 0);

    auto* elsewhere = new wxFrame(nullptr, wxID_ANY, "elsewhere", wxPoint(700, 0), wxSize(200, 200));
    elsewhere->Show();
    elsewhere->Raise();
    elsewhere->SetFocus();
    EXPECT_TRUE(PumpUntil([this] { return dismissals > 0; }));
    EXPECT_EQ(dismissals, 1);
    // Disarmed after firing: a press outside does not fire again.
    MouseAt(frame, wxEVT_LEFT_DOWN, wxPoint(20, 20));
    EXPECT_EQ(dismissals, 1);
    elsewhere->Destroy();
}

TEST_F(PopupDismisserTest, ADisarmedHelperLetsPressesPass)
{
    dismisser->Disarm();
    MouseAt(frame, wxEVT_LEFT_DOWN, wxPoint(20, 20));
    EXPECT_EQ(dismissals, 0);
}
