/*
 * Drives an owner-drawn scrolling view with simulated mouse events and checks its offset, the
 * events it sends and the pixels of its bar. TallView supplies a settable content height and opens
 * up state of the base class. A press on an arrow or on the track becomes a scroll-window event,
 * which ScrollRoutingFilter records and hands back to the view to carry out, while a drag of the
 * thumb moves the offset under mouse capture. The thumb's rectangle is recorded during painting,
 * so tests call PaintBar before they aim at the bar.
 */
#include "OwnerDrawScrolledWindow.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>

#include <vector>

#include "Clicks.h"

namespace
{
// The view drops its border, so this requested size is also its client size. With the fixture's
// content of 1000 the largest offset is 1000 - 300 = 700.
const wxSize ViewClient(200, 300);
const wxColour ViewBackground(250, 240, 230);

// The bar takes the rightmost 12 pixels, so it starts at x = 200 - 12 = 188, and 5 more gives 193,
// near its middle.
int BarX()
{
    return ViewClient.GetWidth() - 12 + 5;
}

wxColour BarPixel(const wxBitmap& bitmap, wxPoint at)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
}

// The tolerance of 8 per channel still tells the tested colours apart: ViewBackground is 15 away
// from white in green and 25 in blue, and the light grey track of 238 is 17 away.
bool NearBarColour(const wxColour& actual, const wxColour& expected)
{
    return std::abs(actual.Red() - expected.Red()) <= 8 &&
           std::abs(actual.Green() - expected.Green()) <= 8 &&
           std::abs(actual.Blue() - expected.Blue()) <= 8;
}
}

// A view whose content is a plain height; it records what the base asks of it.
class TallView : public OwnerDrawScrolledWindow
{
public:
    TallView(wxWindow* parent, int height)
        : OwnerDrawScrolledWindow(parent, wxID_ANY, wxPoint(0, 0), ViewClient, wxVSCROLL | wxBORDER_SIMPLE),
          contentHeight(height)
    {
        SetBackgroundColour(ViewBackground);
        // Runs here because a virtual call made in the base constructor would not reach the
        // override below; contentHeight is already set at this point.
        CalculateTotalHeight();
    }

    void SetContentHeight(int height)
    {
        contentHeight = height;
        CalculateTotalHeight();
    }

    // Paints the bar the way a derived view's paint does, which also records the thumb.
    wxBitmap PaintBar()
    {
        wxBitmap bitmap(GetClientSize());
        wxMemoryDC dc(bitmap);
        // White differs from ViewBackground, so pixels the bar painted can be told from those it
        // left alone.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawScrollbars(dc);
        // The bitmap has to leave the DC before callers convert it to an image.
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }

    int ScrollY() const { return scrollY; }
    int ContentWidth() const { return contentWidth; }
    int HoverPart() const { return hoverPart; }
    wxRect Thumb() const { return thumbRect; }
    wxString Hint() const { return hint; }
    using OwnerDrawScrolledWindow::SetScrollY;

    // Every width the base measured with, in call order, so a second, narrower measurement shows
    // up as a second entry.
    std::vector<int> measuredWidths;
    int leftDowns = 0;
    int leftDClicks = 0;
    int rightDowns = 0;
    bool hintHidden = false;

private:
    // With false, scrolling keeps the hint; with true, a scroll that changes the offset clears it.
    bool ShowHint() const override { return hintHidden; }
    int DoCalculateTotalHeight(wxDC&, int width) override
    {
        measuredWidths.push_back(width);
        return contentHeight;
    }
    void DoMouseLeftDown(wxMouseEvent&) override { ++leftDowns; }
    void DoMouseLeftDClick(wxMouseEvent&) override { ++leftDClicks; }
    void DoMouseRightDown(wxMouseEvent&) override { ++rightDowns; }

    int contentHeight;
};

// What the application's event filters do: route scroll-window events to the view they name.
class ScrollRoutingFilter : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_SCROLLWIN_LINEUP && type != wxEVT_SCROLLWIN_LINEDOWN &&
            type != wxEVT_SCROLLWIN_PAGEUP && type != wxEVT_SCROLLWIN_PAGEDOWN)
            return Event_Skip;
        // Recorded before the receiver is checked, so a scroll event sent by some other object
        // would also upset the counts the tests expect.
        seen.push_back({type, event.GetEventObject()});
        auto* view = dynamic_cast<OwnerDrawScrolledWindow*>(event.GetEventObject());
        if (view == nullptr)
            return Event_Skip;
        // The result is the filter's verdict to wxWidgets: Event_Skip (-1) would let normal
        // handling go on, while 0 or 1 ends it here.
        return view->ProcessScrollWinLine(static_cast<wxScrollWinEvent&>(event));
    }

    struct Seen
    {
        wxEventType type;
        wxObject* object;
    };
    std::vector<Seen> seen;
};

class OwnerDrawScrolledWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "scrolled view", wxPoint(0, 0), wxSize(400, 400));
        // A second child keeps the frame from stretching its only child over its client area.
        new wxButton(frame, wxID_ANY, "other", wxPoint(250, 0));
        view = new TallView(frame, 1000);
        frame->Show();
        wxEvtHandler::AddFilter(&filter);
    }

    void TearDown() override
    {
        // The filter list is global and holds a plain pointer to a member of this fixture, so the
        // filter must be taken out before the fixture goes away.
        wxEvtHandler::RemoveFilter(&filter);
        frame->Destroy();
    }

    void Mouse(wxEventType type, wxPoint at) { MouseAt(view, type, at); }

    void PressAt(wxPoint at) { HoverAndClickAt(view, at); }

    ScrollRoutingFilter filter;
    wxFrame* frame = nullptr;
    TallView* view = nullptr;
};

// TallView asks for wxVSCROLL and wxBORDER_SIMPLE, so their absence here is the work of the base
// class.
TEST_F(OwnerDrawScrolledWindowTest, CreationDropsTheNativeBarsAndTheBorder)
{
    EXPECT_FALSE(view->HasFlag(wxVSCROLL));
    EXPECT_FALSE(view->HasFlag(wxHSCROLL));
    EXPECT_EQ(view->GetBorder(), wxBORDER_NONE);
    EXPECT_EQ(view->GetBackgroundStyle(), wxBG_STYLE_PAINT);
}

TEST_F(OwnerDrawScrolledWindowTest, TheDownArrowDeliversExactlyOneLineDownThroughTheFilter)
{
    view->PaintBar();
    // The down arrow's cell covers y = 288 to 299, the last 12 of the 300 rows, and one line is 30
    // pixels.
    PressAt(wxPoint(BarX(), 295));

    ASSERT_EQ(filter.seen.size(), 1u);
    EXPECT_EQ(filter.seen[0].type, wxEVT_SCROLLWIN_LINEDOWN);
    EXPECT_EQ(filter.seen[0].object, view);
    EXPECT_EQ(view->ScrollY(), 30);
    EXPECT_EQ(view->leftDowns, 0) << "a press on the bar is not the content's";

    // The second click of a quick pair arrives as a double click, which the bar ignores.
    Mouse(wxEVT_LEFT_DCLICK, wxPoint(BarX(), 295));
    Mouse(wxEVT_LEFT_UP, wxPoint(BarX(), 295));
    EXPECT_EQ(filter.seen.size(), 1u);
    EXPECT_EQ(view->leftDClicks, 0);
}

TEST_F(OwnerDrawScrolledWindowTest, TheBarScrollsByLinesAndPagesWithinTheRange)
{
    struct Case
    {
        const char* what;
        int startY;
        int pressY;
        wxEventType type;
        int endY;
    };
    // A page is 270, the view's 300 less one line of 30. The ends clamp: 600 + 270 = 870 becomes
    // 700, and 10 - 30 becomes 0. A press at 270 is still on the track, since the arrow's cell
    // starts at 288.
    const Case cases[] = {
        {"track below the thumb", 0, 200, wxEVT_SCROLLWIN_PAGEDOWN, 270},
        {"track near the bottom", 600, 270, wxEVT_SCROLLWIN_PAGEDOWN, 700},
        {"track above the thumb", 700, 40, wxEVT_SCROLLWIN_PAGEUP, 430},
        {"up arrow", 10, 5, wxEVT_SCROLLWIN_LINEUP, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        filter.seen.clear();
        view->SetScrollY(c.startY);
        // Repaints at the new offset, so that the press is judged against the thumb's present
        // place and not that of the previous case.
        view->PaintBar();
        PressAt(wxPoint(BarX(), c.pressY));
        ASSERT_EQ(filter.seen.size(), 1u);
        EXPECT_EQ(filter.seen[0].type, c.type);
        EXPECT_EQ(view->ScrollY(), c.endY);
    }
}

TEST_F(OwnerDrawScrolledWindowTest, WhileLoadingALeftPressDoesNothingButARightPressStillCounts)
{
    view->PaintBar();
    // Puts the pointer on the down arrow before loading starts, so the press below would scroll if
    // loading did not block it.
    Mouse(wxEVT_MOTION, wxPoint(BarX(), 295));
    view->ShowLoading(true);

    Mouse(wxEVT_LEFT_DOWN, wxPoint(BarX(), 295));
    Mouse(wxEVT_LEFT_DOWN, wxPoint(20, 20));
    Mouse(wxEVT_LEFT_DCLICK, wxPoint(20, 20));

    EXPECT_TRUE(filter.seen.empty());
    EXPECT_EQ(view->ScrollY(), 0);
    EXPECT_EQ(view->leftDowns + view->leftDClicks, 0);

    Mouse(wxEVT_RIGHT_DOWN, wxPoint(20, 20));
    EXPECT_EQ(view->rightDowns, 1);
}

TEST_F(OwnerDrawScrolledWindowTest, ContentHeightSetsTheBarTheWidthAndTheOffset)
{
    view->SetContentHeight(300);
    EXPECT_EQ(view->ContentWidth(), 200) << "content that fits keeps the whole width";
    EXPECT_EQ(view->measuredWidths.back(), 200);

    view->measuredWidths.clear();
    // One pixel too many brings in the bar: the first measurement at 200 gives 301, over 300, so
    // the content is measured again at 200 - 12 = 188.
    view->SetContentHeight(301);
    EXPECT_EQ(view->measuredWidths, (std::vector<int>{200, 188})) << "measured again, narrower";
    EXPECT_EQ(view->ContentWidth(), 188);

    view->SetContentHeight(1000);
    view->ScrollToBottom();
    EXPECT_EQ(view->ScrollY(), 700);
    EXPECT_TRUE(view->AtBottom());
    // The largest offset falls to 500 - 300 = 200, below the present 700.
    view->SetContentHeight(500);
    EXPECT_EQ(view->ScrollY(), 200) << "a shorter content pulls the offset back to its bottom";
    view->SetContentHeight(100);
    EXPECT_EQ(view->ScrollY(), 0);
    view->ScrollToBottom();
    EXPECT_EQ(view->ScrollY(), 0);
    EXPECT_TRUE(view->AtTop());
}

TEST_F(OwnerDrawScrolledWindowTest, DraggingTheThumbMovesInProportionWithinTheRange)
{
    view->PaintBar();
    const wxRect thumb = view->Thumb();
    const wxPoint grip(BarX(), thumb.GetTop() + 5);
    Mouse(wxEVT_MOTION, grip);
    ASSERT_EQ(view->HoverPart(), ScrollBarGeometry::PartThumb);
    Mouse(wxEVT_LEFT_DOWN, grip);
    ASSERT_TRUE(view->HasCapture());

    // Travel 300 - thumb - 24 spreads the range of 700.
    Mouse(wxEVT_MOTION, wxPoint(grip.x, grip.y + 10));
    // The 24 are the two arrow cells. A thumb 76 high, for example, would leave a travel of 200,
    // and 10 pixels would scroll 10 / 200 * 700 = 35. The 10.0 avoids an integer division that
    // would give 0.
    EXPECT_EQ(view->ScrollY(), static_cast<int>(10.0 / (300 - thumb.GetHeight() - 24) * 700));

    // Far below the view, where a captured mouse can still go; the offset stops at the end of its
    // range.
    Mouse(wxEVT_MOTION, wxPoint(grip.x, grip.y + 1000));
    EXPECT_EQ(view->ScrollY(), 700);
    Mouse(wxEVT_LEFT_UP, wxPoint(grip.x, grip.y + 1000));
    EXPECT_FALSE(view->HasCapture());

    Mouse(wxEVT_MOTION, wxPoint(grip.x, view->Thumb().GetTop() + 5));
    Mouse(wxEVT_LEFT_DOWN, wxPoint(grip.x, view->Thumb().GetTop() + 5));
    ASSERT_TRUE(view->HasCapture());
    view->ShowLoading(true);
    EXPECT_FALSE(view->HasCapture()) << "loading ends a drag";
    // The drag had left the offset at 700, so loading also takes the view back to the top.
    EXPECT_EQ(view->ScrollY(), 0);
}

TEST_F(OwnerDrawScrolledWindowTest, TheBarIsDrawnInItsColours)
{
    struct Case
    {
        const char* what;
        wxColour thumb;
        wxColour track;
        wxColour expectedThumb;
        wxColour expectedTrack;
    };
    const Case cases[] = {
        {"unset", wxNullColour, wxNullColour, wxColour(128, 128, 128), wxColour(204, 204, 204)},
        {"white on light grey", *wxWHITE, wxColour(238, 238, 238), *wxWHITE, wxColour(238, 238, 238)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        view->SetTrackBar(c.thumb, c.track, 4);
        const wxBitmap bar = view->PaintBar();
        const wxRect thumb = view->Thumb();
        EXPECT_TRUE(NearBarColour(BarPixel(bar, thumb.GetTopLeft() + wxPoint(5, thumb.GetHeight() / 2)), c.expectedThumb));
        // At offset 0 the thumb lies at the upper end, so y = 250 hits bare track.
        EXPECT_TRUE(NearBarColour(BarPixel(bar, wxPoint(BarX(), 250)), c.expectedTrack));
        EXPECT_TRUE(NearBarColour(BarPixel(bar, wxPoint(188 + 6, 6)), wxColour(128, 128, 128))) << "up triangle";
        EXPECT_TRUE(NearBarColour(BarPixel(bar, wxPoint(100, 100)), *wxWHITE)) << "content untouched";
    }
}

TEST_F(OwnerDrawScrolledWindowTest, HoveredArrowsGetAWhiteCell)
{
    view->PaintBar();
    Mouse(wxEVT_MOTION, wxPoint(BarX(), 295));
    const wxBitmap bar = view->PaintBar();

    EXPECT_TRUE(NearBarColour(BarPixel(bar, wxPoint(188 + 2, 300 - 12 + 10)), *wxWHITE)) << "down cell filled";
    EXPECT_TRUE(NearBarColour(BarPixel(bar, wxPoint(188 + 6, 300 - 12 + 6)), wxColour(128, 128, 128)));
    // The bar paints the view's background over the cleared white, so the white found in the down
    // cell is the hover fill and not a leftover.
    EXPECT_TRUE(NearBarColour(BarPixel(bar, wxPoint(188 + 2, 2)), ViewBackground)) << "up cell not filled";
}

TEST_F(OwnerDrawScrolledWindowTest, ScrollingClearsTheHintOnlyWhileTheViewHidesIt)
{
    view->SetHint("new messages");
    view->SetScrollY(100);
    EXPECT_EQ(view->Hint(), "new messages");

    view->hintHidden = true;
    // Repeats the present offset on purpose: even with hintHidden set, it takes a real change to
    // clear the hint.
    view->SetScrollY(100);
    EXPECT_EQ(view->Hint(), "new messages") << "no change of the offset, no clearing";
    view->SetScrollY(200);
    EXPECT_TRUE(view->Hint().empty());
}

TEST(OwnerDrawScrolledWindowClassTest, IsRegisteredForTwoStepCreation)
{
    const wxClassInfo* record = wxClassInfo::FindClass("OwnerDrawScrolledWindow");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsDynamic());
    EXPECT_EQ(wxString(record->GetBaseClassName1()), "wxWindow");

    // Owns the object while it has no parent, so a failed assertion does not leak it.
    std::unique_ptr<wxObject> made(record->CreateObject());
    auto* view = dynamic_cast<OwnerDrawScrolledWindow*>(made.get());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(wxCLASSINFO(wxWindow)));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "two steps");
    EXPECT_TRUE(view->Create(frame, wxID_ANY));
    // After Create the frame owns the view and deletes it with its other children; keeping it here
    // as well would delete it twice.
    made.release();
    frame->Destroy();
}
