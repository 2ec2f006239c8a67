/*
 * Drives a real tab strip with hand-made mouse events and checks its layout, its hit testing and
 * what it announces. The handlers on the parent frame append each close or selection to one list,
 * so a case can compare both content and order. Every case starts from a strip with no tabs and no
 * close pictures, and adds what it needs before it asks for rectangles.
 */
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "EqualSizeButtonGroupEvent.h"
#include "chat/info/ButtonGroupCloseEvent.h"
#include "chat/info/CloseableButtonGroup.h"

namespace
{
// The 10-pixel width is part of the tab width expected further down.
wxBitmap StripCloseBitmap(const wxColour& colour)
{
    wxImage image(10, 10);
    image.SetRGB(wxRect(0, 0, 10, 10), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}
}

// The strip, with its close-box states readable.
class ProbedStrip : public CloseableButtonGroup
{
public:
    using CloseableButtonGroup::CloseableButtonGroup;
    // Deriving from the strip gives access to its button data. The index must be that of an
    // existing tab.
    BUTTON_STATUS CloseState(unsigned index) const { return m_data->GetButton(index)->GetCloseButtonStatus(); }
};

// A strip on a frame, with the paddings and close pictures the information column uses; what
// the strip announces is recorded in order.
class CloseableButtonGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tabs", wxPoint(0, 0), wxSize(400, 80));
        strip = new ProbedStrip(frame, 77, wxPoint(0, 0));
        // The two 8s add up to the 16 pixels of side padding the width checks expect; the last 4
        // is the gap before the close picture.
        strip->SetButtonPaddings(8, 4, 8, 4, 4, 4);
        frame->Bind(BUTTON_GROUP_CLOSE_EVENT, [this](ButtonGroupCloseEvent& event) {
            seen.push_back(wxString::Format("close %d of %d", event.GetIndex(), event.GetId()));
        });
        frame->Bind(BUTTON_GROUP_BUTTON_CLICK, [this](EqualSizeButtonGroupEvent& event) {
            seen.push_back(wxString::Format("select %d", static_cast<int>(event.GetButton())));
        });
        frame->Show();
    }

    // The strip is a child window of the frame and is destroyed with it.
    void TearDown() override { frame->Destroy(); }

    void UseCloseBitmaps()
    {
        strip->SetCloseBitmap(StripCloseBitmap(*wxRED), StripCloseBitmap(*wxGREEN), StripCloseBitmap(*wxBLUE));
    }

    // Only the tab at index 2 is added as closeable; the cases rely on these positions.
    void AddTabs()
    {
        strip->AddButton("customer");
        strip->AddButton("products");
        strip->AddButton("history", true);
    }

    // The event is handled before this returns, so a case can check the outcome on its next line.
    // The position is relative to the strip, not to the frame.
    void Mouse(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(strip);
        strip->ProcessWindowEvent(event);
    }

    static wxPoint Centre(const wxRect& rect) { return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2); }

    BUTTON_STATUS CloseState(unsigned index) const;

    wxFrame* frame = nullptr;
    ProbedStrip* strip = nullptr;
    std::vector<wxString> seen;
};

BUTTON_STATUS CloseableButtonGroupTest::CloseState(unsigned index) const
{
    return strip->CloseState(index);
}

TEST_F(CloseableButtonGroupTest, AnEmptyStripHitsNothingAndTakesTheDefaultMinimum)
{
    for (const wxPoint& point : {wxPoint(0, 0), wxPoint(5, 5), wxPoint(200, 20), wxPoint(-1, -1)})
        EXPECT_EQ(strip->HitTest(point), CloseableButtonGroup::kNone) << point.x << "," << point.y;
    EXPECT_EQ(strip->GetMinSize(), wxSize(80, 20));
}

TEST_F(CloseableButtonGroupTest, TabsAreAsWideAsTheirContentAndFollowEachOther)
{
    UseCloseBitmaps();
    AddTabs();
    const wxRect first = strip->ButtonRect(0);
    const wxRect second = strip->ButtonRect(1);
    const wxRect third = strip->ButtonRect(2);
    // GetRight() is the last pixel inside the rectangle: a tab at 0 that is 50 wide ends at 49,
    // and the next starts at 50.
    EXPECT_EQ(second.x, first.GetRight() + 1);
    EXPECT_EQ(third.x, second.GetRight() + 1);
    // Both paddings, and for the closeable tab the close picture and one spacing more.
    const int customerText = strip->GetTextExtent("customer").x;
    EXPECT_EQ(first.width, customerText + 16);
    EXPECT_EQ(third.width, strip->GetTextExtent("history").x + 16 + 10 + 4);
    EXPECT_EQ(strip->GetMinSize().GetWidth(), first.width + second.width + third.width);
    EXPECT_GE(strip->GetMinSize().GetHeight(), CloseableButtonGroup::ContentMinHeight + 8);
    EXPECT_EQ(strip->HitTest(Centre(second)), 1u);
    // A tab that is not closeable is hit as a tab but never as a close box.
    EXPECT_EQ(strip->HitTestCloseBox(Centre(second)), CloseableButtonGroup::kNone);
    EXPECT_EQ(strip->HitTestCloseBox(Centre(strip->CloseBoxRect(2))), 2u);
}

TEST_F(CloseableButtonGroupTest, ClosingTheSelectedTabAnnouncesItThenTheNewSelection)
{
    UseCloseBitmaps();
    AddTabs();
    // Selecting without events keeps the list empty, so it holds only what the click causes.
    strip->SetSelectionWithoutEvent(1);
    strip->SetSelectionWithoutEvent(2);
    Mouse(wxEVT_LEFT_DOWN, Centre(strip->CloseBoxRect(2)));
    EXPECT_EQ(strip->GetButtonCount(), 2u);
    EXPECT_EQ(strip->GetSelection(), 1u);
    // The index announced is the one the tab had before its removal; afterwards only 0 and 1
    // exist.
    EXPECT_EQ(seen, (std::vector<wxString>{"close 2 of 77", "select 1"}));

    // A click beside the close boxes selects as any strip does.
    seen.clear();
    Mouse(wxEVT_LEFT_DOWN, Centre(strip->ButtonRect(0)));
    EXPECT_EQ(seen, (std::vector<wxString>{"select 0"}));
    EXPECT_EQ(strip->GetButtonCount(), 2u);
}

TEST_F(CloseableButtonGroupTest, LeavingTheCloseBoxGivesBackItsNormalPicture)
{
    UseCloseBitmaps();
    AddTabs();
    Mouse(wxEVT_MOTION, Centre(strip->CloseBoxRect(2)));
    EXPECT_EQ(CloseState(2), BUTTON_STATUS_HOVER);
    const wxRect history = strip->ButtonRect(2);
    // Ten pixels in is past the left padding of 8, so the pointer leaves the close box while
    // staying on the same tab.
    Mouse(wxEVT_MOTION, wxPoint(history.x + 10, history.y + history.height / 2));
    EXPECT_EQ(CloseState(2), BUTTON_STATUS_NORMAL);
    EXPECT_TRUE(seen.empty());
}

TEST_F(CloseableButtonGroupTest, WithoutACloseBitmapATabCannotBeClosed)
{
    AddTabs();
    EXPECT_TRUE(strip->CloseBoxRect(2).IsEmpty());
    // No room is kept for a missing picture: the 10 for its width and the 4 for the gap both drop
    // out.
    EXPECT_EQ(strip->ButtonRect(2).width, strip->GetTextExtent("history").x + 16);
    const wxRect history = strip->ButtonRect(2);
    // The click lands near the right end, just inside the padding, and must count as an ordinary
    // selection.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(history.GetRight() - 9, history.y + history.height / 2));
    EXPECT_EQ(strip->GetButtonCount(), 3u);
    EXPECT_EQ(seen, (std::vector<wxString>{"select 2"}));
}
