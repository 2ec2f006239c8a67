/*
 * Sends hand-made wheel and mouse events to a scroll bar panel that stands beside a scrolled
 * window, and checks the painting, the part hit and the offset. The fixture puts both in one
 * frame; Link then sets the content height, ties the panel to the window and paints once. That
 * paint has to come before hit tests and scrolling, because it is where the panel takes in the
 * sizes. With 400 pixels of content in a window 100 high, offsets run from 0 to 300.
 */
#include "ScrolledPanel.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

namespace
{
const wxSize LinkedClient(200, 100);
// Fills the picture before the bar is painted, so a pixel of another colour proves that something
// was drawn.
const wxColour UnpaintedColour(255, 0, 255);

// Exposes the bar's paint and hit test, which the panel keeps to itself.
class ProbedScrolledPanel : public ScrolledPanel
{
public:
    using ScrolledPanel::ScrolledPanel;
    using ScrolledPanel::ScrollbarsHitTest;

    wxImage PaintBar()
    {
        // Two pixels wider than the panel's ten.
        wxBitmap bitmap(12, LinkedClient.GetHeight());
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(UnpaintedColour));
        dc.Clear();
        DrawScrollbars(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
};

bool Untouched(const wxImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != UnpaintedColour)
                return false;
    return true;
}

// The delta is the rotation that makes one notch; a negative rotation scrolls down.
wxMouseEvent Wheel(int rotation, int delta, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = delta;
    event.m_wheelAxis = axis;
    return event;
}

// The handlers run before this returns, so a test can check the result at once. The real pointer
// is not moved.
void SendMouse(wxWindow* window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}
}

class ScrolledPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "scrolled panel", wxPoint(0, 0), wxSize(300, 200));
        linked = new wxScrolledWindow(frame, wxID_ANY, wxPoint(0, 0), LinkedClient, wxVSCROLL | wxBORDER_NONE);
        panel = new ProbedScrolledPanel(frame, wxID_ANY, wxPoint(LinkedClient.GetWidth(), 0));
        frame->Show();
    }

    void TearDown() override { frame->Destroy(); }

    // Links the panel to a window `contentHeight` pixels high and lets it sample the sizes.
    void Link(int contentHeight)
    {
        // The client size is set again here and checked at the end, because the positions in the
        // tests hold only for 200 by 100.
        linked->SetClientSize(LinkedClient);
        linked->SetVirtualSize(LinkedClient.GetWidth(), contentHeight);
        panel->SetLinkagePanel(linked);
        // Painted for its effect on the panel; the picture is dropped.
        panel->PaintBar();
        ASSERT_EQ(linked->GetClientSize(), LinkedClient);
    }

    wxFrame* frame = nullptr;
    wxScrolledWindow* linked = nullptr;
    ProbedScrolledPanel* panel = nullptr;
};

TEST_F(ScrolledPanelTest, IsTenPixelsWideAndPaintsNothingWithoutALinkedWindow)
{
    EXPECT_EQ(panel->GetSize().GetWidth(), 10);
    EXPECT_EQ(panel->GetMinSize().GetWidth(), 10);
    EXPECT_TRUE(Untouched(panel->PaintBar()));
    EXPECT_EQ(panel->ScrollbarsHitTest(wxPoint(5, 5)), ScrollBarGeometry::PartNone);
}

TEST_F(ScrolledPanelTest, ContentThatFitsShowsNoBarAndHitsNothing)
{
    Link(LinkedClient.GetHeight());
    EXPECT_TRUE(Untouched(panel->PaintBar()));
    for (const wxPoint& at : {wxPoint(5, 5), wxPoint(5, 50), wxPoint(5, 95)})
        EXPECT_EQ(panel->ScrollbarsHitTest(at), ScrollBarGeometry::PartNone);
    // Nothing lies outside the view, so the range is empty and a request for 30 ends at 0.
    panel->SetScrollY(30);
    EXPECT_EQ(panel->GetScrollY(), 0);
}

TEST_F(ScrolledPanelTest, TallContentShowsTheBarAndHitsItsParts)
{
    Link(400);
    const wxImage bar = panel->PaintBar();
    EXPECT_FALSE(Untouched(bar));
    // Each arrow takes 12 of the 100 pixels, so y 5 lies in the upper one and 95, past 88, in the
    // lower one.
    EXPECT_EQ(panel->ScrollbarsHitTest(wxPoint(5, 5)), ScrollBarGeometry::PartLineUp);
    EXPECT_EQ(panel->ScrollbarsHitTest(wxPoint(5, 95)), ScrollBarGeometry::PartLineDown);
    // Track 76 px long, thumb a quarter of it from its top at 12.
    EXPECT_EQ(panel->ScrollbarsHitTest(wxPoint(5, 20)), ScrollBarGeometry::PartThumb);
    // The thumb is 76 * 100 / 400 = 19 pixels long and ends at 31, so 60 is the track below it.
    EXPECT_EQ(panel->ScrollbarsHitTest(wxPoint(5, 60)), ScrollBarGeometry::PartPageDown);
}

TEST_F(ScrolledPanelTest, AWheelNotchMovesFifteenPixelsAndLessThanANotchNothing)
{
    Link(400);
    struct WheelCase
    {
        int rotation;
        int delta;
        int expected;
    };
    // Each case starts at 30. Only whole notches count: -240 is two and gives 60, while -119 is
    // none. Ten notches give 180, and huge rotations stop at 300 or 0. A delta of 0 moves nothing
    // and must not be divided by.
    const WheelCase cases[] = {
        {-120, 120, 45}, {120, 120, 15}, {-240, 120, 60}, {-60, 120, 30}, {-119, 120, 30},
        {-1200, 120, 180}, {-120000, 120, 300}, {120000, 120, 0}, {-120, 0, 30},
    };
    for (const WheelCase& wheel : cases)
    {
        SCOPED_TRACE(testing::Message() << "rotation " << wheel.rotation << " delta " << wheel.delta);
        panel->SetScrollY(30);
        wxMouseEvent event = Wheel(wheel.rotation, wheel.delta);
        // The answer is 1 for the vertical axis even when the offset does not change; the
        // horizontal axis answers -1.
        EXPECT_EQ(panel->ProcessMouseWheel(event), 1);
        EXPECT_EQ(panel->GetScrollY(), wheel.expected);
    }
    wxMouseEvent sideways = Wheel(-120, 120, wxMOUSE_WHEEL_HORIZONTAL);
    EXPECT_EQ(panel->ProcessMouseWheel(sideways), -1);
    // The last case left the offset at 30, so 30 means the sideways turn did nothing.
    EXPECT_EQ(panel->GetScrollY(), 30);
}

TEST_F(ScrolledPanelTest, ClampsAndScrollsToTop)
{
    Link(400);
    // The largest offset is 400 - 100 = 300, so 301 is cut by one.
    for (const auto& [requested, expected] : {std::pair{-5, 0}, std::pair{120, 120}, std::pair{301, 300}})
    {
        panel->SetScrollY(requested);
        EXPECT_EQ(panel->GetScrollY(), expected) << requested;
    }
    panel->ScrollToTop();
    EXPECT_EQ(panel->GetScrollY(), 0);
}

TEST_F(ScrolledPanelTest, TheArrowsScrollTheLinkedWindowByALineAndTheBarByFivePixels)
{
    Link(400);
    // The linked window must not show a bar of its own beside the panel.
    EXPECT_FALSE(linked->IsScrollbarShown(wxVERTICAL));
    SendMouse(panel, wxEVT_MOTION, wxPoint(5, 95));
    SendMouse(panel, wxEVT_LEFT_DOWN, wxPoint(5, 95));
    SendMouse(panel, wxEVT_LEFT_UP, wxPoint(5, 95));
    // The two offsets have different units: five pixels in the panel, one scroll line in the
    // linked window.
    EXPECT_EQ(panel->GetScrollY(), 5);
    EXPECT_EQ(linked->GetViewStart().y, 1);

    SendMouse(panel, wxEVT_MOTION, wxPoint(5, 5));
    SendMouse(panel, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    SendMouse(panel, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_EQ(panel->GetScrollY(), 0);
    EXPECT_EQ(linked->GetViewStart().y, 0);
}

TEST_F(ScrolledPanelTest, ThePageTrackMovesTheBarByTheClientHeightLessFive)
{
    Link(400);
    SendMouse(panel, wxEVT_MOTION, wxPoint(5, 60));
    SendMouse(panel, wxEVT_LEFT_DOWN, wxPoint(5, 60));
    // A page is 100 - 5 = 95 pixels, so five pixels of the old view stay in sight.
    EXPECT_EQ(panel->GetScrollY(), LinkedClient.GetHeight() - 5);
}
