/*
 * Checks which pixels lie inside a rectangle with some corners rounded, first pixel by pixel and
 * then as a wxRegion that must agree with the same Contains answers. The drop-down triangle of
 * RoundedCornerButton is checked beside it.
 */
#include "RoundedCornerButton.h"
#include "RoundedOutline.h"

#include <gtest/gtest.h>

TEST(RoundedOutlineTest, OnlyTheRoundedCornersLoseTheirCornerPixels)
{
    const wxSize size(30, 20);
    struct Case
    {
        int corners;
        wxPoint pixel;
        bool inside;
    };
    // The corners are bit flags: 5 rounds both left corners and 10 both right ones. At radius 2 a
    // rounded corner loses (0, 0) but keeps (1, 0). Columns run from 0 to 29, so 30 and -1 are
    // outside.
    const Case cases[] = {
        {RoundedOutline::AllCorners, {0, 0}, false},   {RoundedOutline::AllCorners, {1, 0}, true},
        {RoundedOutline::AllCorners, {29, 19}, false}, {RoundedOutline::AllCorners, {15, 10}, true},
        {5, {0, 0}, false},                            {5, {0, 19}, false},
        {5, {29, 0}, true},                            {5, {29, 19}, true},
        {10, {29, 0}, false},                          {10, {0, 0}, true},
        {RoundedOutline::AllCorners, {30, 5}, false},  {RoundedOutline::AllCorners, {-1, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundedOutline::Contains(size, 2.0, c.corners, c.pixel), c.inside)
            << "corners " << c.corners << " at " << c.pixel.x << ", " << c.pixel.y;
    EXPECT_TRUE(RoundedOutline::Contains(size, 0, RoundedOutline::AllCorners, wxPoint(0, 0)));
}

TEST(RoundedOutlineTest, TheRegionHoldsExactlyThePixelsInside)
{
    struct Case
    {
        wxSize size;
        double radius;
        int corners;
    };
    // Small sizes matter here: in 5 x 3 two radii of 2 are more than the height, and in 7 x 7 the
    // radius is larger than the side.
    const Case cases[] = {
        {{30, 20}, 2.0, RoundedOutline::AllCorners}, {{30, 20}, 6.0, 5},  {{30, 20}, 6.0, 10},
        {{5, 3}, 2.0, RoundedOutline::AllCorners},   {{7, 7}, 8.0, 15},   {{40, 30}, 0, RoundedOutline::AllCorners},
        {{1, 1}, 2.0, RoundedOutline::AllCorners},
    };
    for (const Case& c : cases)
    {
        const wxRegion region = RoundedOutline::Region(c.size, c.radius, c.corners);
        // The loops go one pixel beyond each edge, so a region that spills over the rectangle
        // fails too.
        for (int y = -1; y <= c.size.y; ++y)
            for (int x = -1; x <= c.size.x; ++x)
                EXPECT_EQ(region.Contains(x, y) == wxInRegion,
                          RoundedOutline::Contains(c.size, c.radius, c.corners, wxPoint(x, y)))
                    << c.size.x << " x " << c.size.y << ", radius " << c.radius << ", corners " << c.corners
                    << " at " << x << ", " << y;
    }
}

TEST(RoundedOutlineTest, DropDownTriangleOfAThirtyByTwentyButton)
{
    wxPoint points[3];
    // The triangle is centred on column 30 / 2 = 15, reaches 5 pixels to either side and points
    // down, 5 pixels deep.
    RoundedCornerButton::DropDownTriangle(wxSize(30, 20), points);
    EXPECT_EQ(points[0], wxPoint(10, 7));
    EXPECT_EQ(points[1], wxPoint(15, 12));
    EXPECT_EQ(points[2], wxPoint(20, 7));
}
