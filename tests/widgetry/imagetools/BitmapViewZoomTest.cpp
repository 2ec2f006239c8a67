/*
 * Checks the zoom arithmetic of an image viewer without opening a window: first the window and
 * picture sizes a fit yields, then a walk through notch steps up to one bound and down to the
 * other. The walk keeps one object, so a step starts from the zoom left before it.
 */
#include "BitmapViewZoom.h"

#include <gtest/gtest.h>

namespace
{
// The default window size comes first, then the work area a fit stays within.
BitmapViewZoom Viewer()
{
    return BitmapViewZoom(wxSize(600, 400), wxSize(1270, 790));
}
}

TEST(BitmapViewZoomTest, FitSizesTheWindowAroundTheImage)
{
    struct Case
    {
        wxSize image, window, display;
        bool natural;
    };
    // The third image is 2540/1270 = 2 times too wide and 3160/790 = 4 times too tall, so it
    // shrinks by 4 to 635x790. The last shrinks by 1300/1270, to about 97.7 %.
    const Case cases[] = {
        {{300, 200}, {600, 400}, {300, 200}, true},
        {{800, 300}, {800, 400}, {800, 300}, true},
        // Wider and taller than the work area: the larger ratio wins, the aspect stays.
        {{2540, 3160}, {635, 790}, {635, 790}, false},
        // Only too tall: fitted to the height, the window at least the default width.
        {{400, 1580}, {600, 790}, {200, 790}, false},
        // A fit landing within 10 of 100 % reads as the natural size while keeping its size.
        {{1300, 500}, {1270, 488}, {1270, 488}, true},
    };
    for (const Case& c : cases)
    {
        BitmapViewZoom zoom = Viewer();
        EXPECT_EQ(zoom.Fit(c.image), c.window) << c.image.x << "x" << c.image.y;
        EXPECT_EQ(zoom.GetDisplaySize(), c.display) << c.image.x << "x" << c.image.y;
        EXPECT_EQ(zoom.IsNatural(), c.natural) << c.image.x << "x" << c.image.y;
    }
}

TEST(BitmapViewZoomTest, NotchesStepSnapAndStopAtTheBounds)
{
    BitmapViewZoom zoom = Viewer();
    zoom.Fit(wxSize(300, 200));
    ASSERT_TRUE(zoom.Notch(1));
    EXPECT_NEAR(zoom.GetZoom(), 120.0, 1e-4);
    EXPECT_EQ(zoom.GetDisplaySize(), wxSize(360, 240));
    ASSERT_TRUE(zoom.Notch(-1));
    EXPECT_EQ(zoom.GetZoom(), 100.0);
    ASSERT_TRUE(zoom.Notch(-1));
    EXPECT_NEAR(zoom.GetZoom(), 83.33, 0.01);
    ASSERT_TRUE(zoom.Notch(1));
    EXPECT_EQ(zoom.GetZoom(), 100.0) << "83.33 % times 1.2 snaps onto the natural size";
    // Notches of one call add up before they multiply: 100 * (1 + 2 * 0.2) = 140, where two single
    // notches would give 144.
    zoom.Notch(2);
    EXPECT_NEAR(zoom.GetZoom(), 140.0, 1e-4);

    for (int i = 0; i < 40; ++i)
        zoom.Notch(3);
    EXPECT_EQ(zoom.GetZoom(), BitmapViewZoom::MaxZoom);
    EXPECT_FALSE(zoom.Notch(1));
    // The value is in percent: three notches down from 7 would land near 7 / 1.6 = 4.4, below the
    // minimum of 5.
    zoom.SetProportion(7.0);
    ASSERT_TRUE(zoom.Notch(-3));
    EXPECT_EQ(zoom.GetZoom(), BitmapViewZoom::MinZoom) << "a step past the bound is clamped";
    EXPECT_EQ(zoom.GetDisplaySize(), wxSize(15, 10));
    EXPECT_FALSE(zoom.Notch(-1));
    zoom.SetProportion(5.9);
    EXPECT_FALSE(zoom.Notch(-1)) << "any zoom whose whole part is 5 goes no lower";

    zoom.Reset();
    EXPECT_TRUE(zoom.IsNatural());
    EXPECT_EQ(zoom.GetDisplaySize(), wxSize(300, 200));
}
