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

TEST(RoundedOutlineTest, DropDownTriangleOfAThirtyByTwentyButton)
{
    wxPoint points[3];
    RoundedCornerButton::DropDownTriangle(wxSize(30, 20), points);
    EXPECT_EQ(points[0], wxPoint(10, 7));
    EXPECT_EQ(points[1], wxPoint(15, 12));
    EXPECT_EQ(points[2], wxPoint(20, 7));
}
