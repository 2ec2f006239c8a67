/*
 * Feeds mouse positions straight into a button that is drawn and hit-tested by its own code, and
 * checks its state, its click callback and its painting. The handlers take points in the frame's
 * coordinates and answer whether the point is on a visible button. No events are sent, so each
 * effect can be checked right after the call.
 */
#include "BitmapButtonOwn.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <memory>

class BitmapButtonOwnTest : public ::testing::Test
{
protected:
    // With its corner at (10, 10) and the size of 50 x 25 it has without an image, the button
    // holds (20, 20), while (5, 5) and (100, 100) miss it.
    BitmapButtonOwnTest() : frame(new wxFrame(nullptr, wxID_ANY, "buttons")), button(frame, 3, 4, "tip")
    {
        button.x = 10;
        button.y = 10;
        button.SetClickCallback([this] { ++clicks; });
    }
    ~BitmapButtonOwnTest() override { frame->Destroy(); }

    // Declared before the button, whose constructor takes it: members are initialised in the order
    // of declaration.
    wxFrame* frame;
    BitmapButtonOwn button;
    int clicks = 0;
};

TEST_F(BitmapButtonOwnTest, SizeComesFromTheNormalImage)
{
    EXPECT_EQ(button.GetSize(), wxSize(50, 25));
    button.normalImage = wxBitmap(16, 18);
    EXPECT_EQ(button.GetSize(), wxSize(16, 18));
}

TEST_F(BitmapButtonOwnTest, ReleaseInsideClicksWhereverThePressBegan)
{
    const wxPoint inside(20, 20), outside(100, 100);
    EXPECT_FALSE(button.ProcessMouseLeftDown(outside));
    EXPECT_TRUE(button.ProcessMouseLeftUp(inside));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.state, BitmapButtonOwn::Hover);

    EXPECT_TRUE(button.ProcessMouseLeftDown(inside));
    EXPECT_EQ(button.state, BitmapButtonOwn::Pressed);
    EXPECT_FALSE(button.ProcessMouseLeftUp(outside));
    EXPECT_EQ(clicks, 1) << "a release outside is no click";
    EXPECT_EQ(button.state, BitmapButtonOwn::Normal);
}

TEST_F(BitmapButtonOwnTest, DisabledAndHiddenButtonsDoNothing)
{
    const wxPoint inside(20, 20);
    button.state = BitmapButtonOwn::Disabled;
    // The point is on the button, so the answer is true although nothing happens. The hidden
    // button below answers false for the same point.
    EXPECT_TRUE(button.ProcessMouseLeftDown(inside));
    EXPECT_TRUE(button.ProcessMouseLeftUp(inside));
    EXPECT_TRUE(button.ProcessMouseMotion(inside));
    EXPECT_EQ(button.state, BitmapButtonOwn::Disabled);
    EXPECT_EQ(frame->GetToolTipText(), "tip") << "a disabled button still explains itself";
    EXPECT_EQ(clicks, 0);

    button.state = BitmapButtonOwn::Normal;
    button.Show(false);
    EXPECT_FALSE(button.ProcessMouseMotion(inside));
    EXPECT_FALSE(button.ProcessMouseLeftDown(inside));
    EXPECT_FALSE(button.ProcessMouseLeftUp(inside));
    EXPECT_EQ(button.state, BitmapButtonOwn::Normal);
    EXPECT_EQ(clicks, 0);
}

TEST_F(BitmapButtonOwnTest, MotionHoversAndLeaves)
{
    EXPECT_TRUE(button.ProcessMouseMotion(wxPoint(20, 20)));
    EXPECT_EQ(button.state, BitmapButtonOwn::Hover);
    EXPECT_FALSE(button.ProcessMouseMotion(wxPoint(5, 5)));
    EXPECT_EQ(button.state, BitmapButtonOwn::Normal);
}

TEST_F(BitmapButtonOwnTest, LabelWithoutColourIsWhiteAndHiddenDrawsNothing)
{
    wxBitmap surface(80, 50);
    // Clearing to black wipes the previous painting, and the DC ends with the lambda, which frees
    // the bitmap before it is converted. The surface of 80 x 50 has room for the button, which
    // ends at (60, 35).
    auto paint = [&] {
        wxMemoryDC dc(surface);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        button.Draw(dc);
    };
    auto whitePixels = [&] {
        const wxImage image = surface.ConvertToImage();
        int count = 0;
        for (int py = 0; py < image.GetHeight(); ++py)
            for (int px = 0; px < image.GetWidth(); ++px)
                count += image.GetRed(px, py) > 200 && image.GetGreen(px, py) > 200 && image.GetBlue(px, py) > 200;
        return count;
    };
    button.label = "OK";
    // A label wrongly drawn in this red would not be counted, since a pixel needs more than 200 in
    // all three channels.
    button.hoverTextColour = *wxRED;
    paint();
    EXPECT_GT(whitePixels(), 0);
    button.Show(false);
    paint();
    EXPECT_EQ(whitePixels(), 0);
}
