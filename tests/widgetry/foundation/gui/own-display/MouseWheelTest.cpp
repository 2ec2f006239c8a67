/*
 * Feeds hand-built wheel events to a scrolled view and checks both the answer of ProcessMouseWheel
 * and the scroll offset it leaves. The real pointer is moved first, because the events are given
 * no position of their own. One view serves the whole table, so a row starts from the offset the
 * row before it left.
 */
#include "OwnerDrawScrolledWindow.h"
#include "PumpUntil.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace
{
class WheelView : public OwnerDrawScrolledWindow
{
public:
    explicit WheelView(wxWindow* parent)
        : OwnerDrawScrolledWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(200, 300))
    {
        // Called from this constructor because a virtual call made during the base constructor
        // would not reach the override below.
        CalculateTotalHeight();
    }

    int ScrollY() const { return scrollY; }

private:
    int DoCalculateTotalHeight(wxDC&, int) override { return 1000; }
};

wxMouseEvent Wheel(int rotation, wxMouseWheelAxis axis)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = axis;
    return event;
}

// Moves the real pointer and waits until the server reports it there.
bool MovePointerTo(const wxPoint& screen)
{
    wxUIActionSimulator pointer;
    pointer.MouseMove(screen);
    return PumpUntil([&] { return wxGetMousePosition() == screen; });
}
}

TEST(MouseWheelTest, OnlyAVerticalWheelOverTheViewScrollsIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wheel", wxPoint(0, 0), wxSize(400, 400));
    auto* view = new WheelView(frame);
    frame->Show();
    const wxPoint inside = view->ClientToScreen(wxPoint(100, 150));

    struct Case
    {
        const char* what;
        wxPoint pointer;
        int rotation;
        wxMouseWheelAxis axis;
        int answer;
        int scrollY;
    };
    // The offsets build on each other: a notch down gives 30, half a notch is answered with 1 but
    // moves nothing, and two notches up stop at the top, 0.
    const Case cases[] = {
        {"one notch down", inside, -120, wxMOUSE_WHEEL_VERTICAL, 1, 30},
        {"half a notch", inside, -60, wxMOUSE_WHEEL_VERTICAL, 1, 30},
        {"two notches up", inside, 240, wxMOUSE_WHEEL_VERTICAL, 1, 0},
        {"horizontal", inside, -120, wxMOUSE_WHEEL_HORIZONTAL, -1, 0},
        {"pointer beside the window", frame->ClientToScreen(wxPoint(600, 600)), -120, wxMOUSE_WHEEL_VERTICAL, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MovePointerTo(c.pointer));
        wxMouseEvent wheel = Wheel(c.rotation, c.axis);
        EXPECT_EQ(view->ProcessMouseWheel(wheel), c.answer);
        EXPECT_EQ(view->ScrollY(), c.scrollY);
    }
    frame->Destroy();
}
