/*
 * Checks a strip of equally wide tabs: selection, the fallback after deleting a tab, mouse clicks,
 * badge texts and minimum sizes. The fixture puts three tabs into a strip on a frame and records
 * the click events that reach the frame in `seen`. Selection calls answer the previous selection,
 * and the tests count `seen` to tell real changes from repeated or refused ones.
 */
#include "EqualSizeButtonGroup.h"
#include "EqualSizeButtonGroupEvent.h"
#include "FixedTextMeasurer.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace
{
struct TabClickSeen
{
    unsigned button;
    int id;
    wxObject* object;
};
}

class EqualSizeButtonGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        frame = new wxFrame(nullptr, wxID_ANY, "tabs", wxPoint(0, 0), wxSize(320, 100));
        // The id 321 is checked later in the recorded event, which identifies the strip by id and
        // not by an event object.
        strip = new EqualSizeButtonGroup(frame, 321, wxPoint(0, 0), wxSize(300, 40));
        frame->Bind(BUTTON_GROUP_BUTTON_CLICK, [this](EqualSizeButtonGroupEvent& event) {
            seen.push_back({event.GetButton(), event.GetId(), event.GetEventObject()});
        });
        for (const char* text : {"one", "two", "three"})
            strip->AddButton(text);
        frame->Show();
    }

    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    EqualSizeButtonGroup* strip = nullptr;
    std::vector<TabClickSeen> seen;
};

TEST_F(EqualSizeButtonGroupTest, SelectionSendsOneEventPerRealChange)
{
    EXPECT_EQ(strip->SetSelection(1), EqualSizeButtonGroup::kNone);
    EXPECT_EQ(strip->SetSelection(1), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].button, 1u);
    EXPECT_EQ(seen[0].id, 321);
    EXPECT_EQ(seen[0].object, nullptr);

    EXPECT_EQ(strip->SetSelectionWithoutEvent(1), 1u);
    EXPECT_EQ(strip->GetSelection(), 1u);
    // There is no tab 7: the call is refused, answers the current selection and sends nothing.
    EXPECT_EQ(strip->SetSelection(7), 1u);
    EXPECT_EQ(strip->GetSelection(), 1u);
    EXPECT_EQ(seen.size(), 1u);

    strip->SetSelection(EqualSizeButtonGroup::kNone);
    EXPECT_EQ(strip->GetSelection(), EqualSizeButtonGroup::kNone);
    // Clearing keeps the last selection, which was none when 1 was selected.
    EXPECT_EQ(strip->GetLastSelection(), EqualSizeButtonGroup::kNone);
    // Clearing the selection counts as a real change and sends the second event.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EqualSizeButtonGroupTest, DeletingTheSelectedTabFallsBackToTheLastOne)
{
    strip->SetSelection(0);
    strip->SetSelection(2);
    seen.clear();
    strip->DeleteButton(2);
    // Tab 0 was selected before tab 2, so it takes over. It is then no longer kept as the last
    // selection, and the change sends no event.
    EXPECT_EQ(strip->GetSelection(), 0u);
    EXPECT_EQ(strip->GetLastSelection(), EqualSizeButtonGroup::kNone);
    EXPECT_TRUE(seen.empty());

    strip->SetSelection(1);
    // Deleting tab 0 also removes the last selection, so deleting the selected tab next leaves
    // nothing to fall back to.
    strip->DeleteButton(0);
    strip->DeleteButton(strip->GetSelection());
    EXPECT_EQ(strip->GetSelection(), EqualSizeButtonGroup::kNone);
    EXPECT_EQ(strip->GetButtonCount(), 0u);
}

TEST_F(EqualSizeButtonGroupTest, ClicksSelectAndTheRemainderHitsNothing)
{
    strip->SetSize(301, 40);
    // Each tab is 301 / 3 = 100 wide, so 150 lies in tab 1 and 300 is the leftover pixel. The
    // third click meets a tab already selected, which leaves one event in total.
    for (int x : {150, 300, 150})
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(x, 10));
        strip->HandleWindowEvent(down);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].button, 1u);
}

TEST_F(EqualSizeButtonGroupTest, BadgesAndMinimumSizes)
{
    EXPECT_EQ(EqualSizeButtonGroup::BadgeText(100), "99+");
    EXPECT_EQ(EqualSizeButtonGroup::BadgeText(99), "99");
    EXPECT_EQ(EqualSizeButtonGroup::BadgeText(0), "");
    EXPECT_EQ(EqualSizeButtonGroup::BadgeText(-3), "");

    const FixedTextMeasurer measurer;
    // Widest text "three": 5 x 6 pixels, plus the paddings 5 + 5 per tab; 26 + 5 + 5 high.
    EXPECT_EQ(strip->MinSizeFor(measurer), wxSize(3 * 40, 36));
    strip->Clear();
    // Without tabs a fixed minimum applies, and Clear() has already set it on the window as well.
    EXPECT_EQ(strip->MinSizeFor(measurer), wxSize(80, 20));
    EXPECT_EQ(strip->GetMinSize(), wxSize(80, 20));

    strip->AddButton("");
    strip->AddButton("");
    // Empty texts still take the paddings: 5 + 5 wide for each tab and 26 + 5 + 5 high.
    EXPECT_EQ(strip->MinSizeFor(measurer), wxSize(2 * 10, 26 + 10));
}
