/*
 * Sends made-up mouse events to a shaped popup and records what its owner frame receives. A press
 * followed by a release must reach the frame as one click event, and motion over the transparent
 * corner must be passed on to it. Events are processed at once, so the results can be checked
 * without an event loop.
 */
#include "SelectOptionClickEvent.h"
#include "SelectOptionPopupWnd.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

namespace
{
// A 40 x 20 face whose top-left 5 x 5 corner is cut away.
wxBitmap CornerCutFace()
{
    // In a mask black is transparent and white opaque, so the white mask with a black square cuts
    // just the corner. The bitmap takes ownership of the mask.
    wxBitmap face(40, 20);
    wxBitmap mask(40, 20, 1);
    {
        wxMemoryDC dc(mask);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(0, 0, 5, 5);
    }
    face.SetMask(new wxMask(mask));
    return face;
}
}

class SelectOptionPopupWndTest : public ::testing::Test
{
protected:
    SelectOptionPopupWndTest() : frame(new wxFrame(nullptr, wxID_ANY, "history"))
    {
        frame->Show();
        popup = new SelectOptionPopupWnd;
        EXPECT_TRUE(popup->wxPopupWindow::Create(frame, wxBORDER_NONE | wxFRAME_SHAPED));
        popup->SetFace(CornerCutFace());
        // A popup is placed in screen coordinates, hence the conversion from the frame's.
        popup->Move(frame->ClientToScreen(wxPoint(100, 50)));
        frame->Bind(SELECT_OPTION_CLICK, [this](SelectOptionClickEvent&) { ++clicks; });
        frame->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { parentMotions.push_back(e.GetPosition()); });
    }
    // The popup is a child of the frame and is destroyed with it.
    ~SelectOptionPopupWndTest() override { frame->Destroy(); }

    void SendToPopup(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent event(type);
        event.SetEventObject(popup);
        event.SetPosition(at);
        popup->ProcessWindowEvent(event);
    }

    wxFrame* frame;
    SelectOptionPopupWnd* popup;
    int clicks = 0;
    std::vector<wxPoint> parentMotions;
};

TEST_F(SelectOptionPopupWndTest, PressAndReleaseCopyOnce)
{
    EXPECT_EQ(popup->GetSize(), wxSize(40, 20));
    SendToPopup(wxEVT_LEFT_DOWN, wxPoint(20, 10));
    EXPECT_EQ(clicks, 0);
    SendToPopup(wxEVT_LEFT_UP, wxPoint(20, 10));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SelectOptionPopupWndTest, MotionOverTheCutCornerReachesTheOwner)
{
    SendToPopup(wxEVT_MOTION, wxPoint(20, 10));
    EXPECT_TRUE(parentMotions.empty()) << "the opaque face keeps the motion";
    SendToPopup(wxEVT_MOTION, wxPoint(2, 2));
    ASSERT_EQ(parentMotions.size(), 1u);
    // Converted by way of the screen, because the event's position (2, 2) is relative to the popup
    // and not to the frame.
    const wxPoint expected = frame->ScreenToClient(popup->ClientToScreen(wxPoint(2, 2)));
    EXPECT_EQ(parentMotions.front(), expected) << "in the owner's own coordinates";
}
