/*
 * Checks a row of text items drawn and hit-tested inside one control: their layout, selection,
 * search, removal and colours. The fixture gives the group a fixed measurer and then three items
 * with texts of one, two and three characters, so each has its own width and the pixel positions
 * used by the tests can be worked out by hand.
 */
#include "FixedTextMeasurer.h"
#include "FlexibleGroupButton.h"
#include "FlexibleSingleButton.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

class FlexibleGroupButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "group");
        group = new FlexibleGroupButton(frame, wxID_ANY);
        group->SetTextMeasurer(&measurer);
        for (const char* text : {"a", "bb", "ccc"})
            group->AddButton(text);
        group->SetButtonPaddings(4, 2, 4, 2);
    }
    void TearDown() override { frame->Destroy(); }

    FixedTextMeasurer measurer;
    wxFrame* frame = nullptr;
    FlexibleGroupButton* group = nullptr;
};

TEST_F(FlexibleGroupButtonTest, ItemsLieSideBySideFromTheirTextsAndPaddings)
{
    // Each character is 6 wide and the paddings add 4 on either side: the widths are 14, 20 and
    // 26, so the items start at 0, 14 and 34 and end at 60. The height is 12 plus 2 above and
    // below.
    const int lefts[] = {0, 14, 34};
    for (unsigned i = 0; i < 3; ++i)
    {
        wxRect rect;
        ASSERT_TRUE(group->GetItemRect(i, rect));
        EXPECT_EQ(rect.x, lefts[i]);
        EXPECT_EQ(rect.height, 16);
    }
    EXPECT_EQ(group->GetBestSize(), wxSize(60, 16));
    EXPECT_EQ(group->GetPreXFromIndex(2), 34);
    // An index past the last item gives 0, the same as the first item's left edge, so the result
    // alone doesn't tell them apart.
    EXPECT_EQ(group->GetPreXFromIndex(5), 0);
}

TEST_F(FlexibleGroupButtonTest, APressSelectsTheItemUnderItWithoutAnEvent)
{
    int events = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++events; });
    group->SetSelection(0);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // x 20 lies in the second item, which spans 14 to 33.
    press.SetPosition(wxPoint(20, 8));
    group->ProcessWindowEvent(press);
    EXPECT_EQ(group->GetSelection(), 1);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(group->GetItem(0)->IsSelected());
    EXPECT_TRUE(group->GetItem(1)->IsSelected());

    // -1 clears the selection.
    group->SetSelection(-1);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FALSE(group->GetItem(i)->IsSelected());
}

TEST_F(FlexibleGroupButtonTest, FindStringHonoursCase)
{
    EXPECT_EQ(group->FindString("BB", false), 1);
    EXPECT_EQ(group->FindString("BB", true), wxNOT_FOUND);
}

TEST_F(FlexibleGroupButtonTest, DeletingTheSelectedItemSelectsTheEarlierOneAgain)
{
    // Item 0 is chosen before item 2, so going back to it differs from falling to the neighbour,
    // item 1.
    group->SetSelection(0);
    group->SetSelection(2);
    group->DeleteButton(2);
    EXPECT_EQ(group->GetSelection(), 0);
    EXPECT_EQ(group->GetCount(), 2u);
}

TEST_F(FlexibleGroupButtonTest, EachColourSetterSetsTheColoursItNames)
{
    group->SetButtonNormalColor(*wxBLACK, *wxWHITE);
    group->SetButtonSelectedColor(*wxWHITE, *wxBLUE);
    group->SetSelection(1);
    wxBitmap canvas(60, 16);
    wxMemoryDC dc(canvas);
    for (unsigned i = 0; i < 3; ++i)
    {
        wxRect rect;
        group->GetItemRect(i, rect);
        group->GetItem(i)->OnDrawItem(dc, rect);
    }
    // The bitmap is released from the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage pixels = canvas.ConvertToImage();
    // Both points lie in an item's padding, where no text reaches, so they show the background,
    // each setter's second colour: x 1 is in the unselected first item, x 15 in the selected
    // second.
    EXPECT_EQ(wxColour(pixels.GetRed(1, 1), pixels.GetGreen(1, 1), pixels.GetBlue(1, 1)), *wxWHITE);
    EXPECT_EQ(wxColour(pixels.GetRed(15, 1), pixels.GetGreen(15, 1), pixels.GetBlue(15, 1)), *wxBLUE);
}
