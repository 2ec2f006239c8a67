// The places a shaking window passes.
#include <gtest/gtest.h>

#include <vector>

#include "chat/model/WindowShake.h"

TEST(WindowShake, ThreeRoundsOfRightUpRightUpHomeThenItStops)
{
    WindowShake shake;
    EXPECT_FALSE(shake.IsRunning());
    shake.Start(wxPoint(100, 200));
    std::vector<wxPoint> places;
    while (shake.IsRunning())
        places.push_back(shake.Next());
    // One round around the home (100, 200) in steps of 5: right, up, back left, down to home. Up
    // lowers y. Three rounds of four moves make the 12 places.
    const wxPoint round[] = {{105, 200}, {105, 195}, {100, 195}, {100, 200}};
    ASSERT_EQ(places.size(), 12u);
    for (size_t move = 0; move < places.size(); ++move)
        EXPECT_EQ(places[move], round[move % 4]) << move;
    // A tick after the end leaves the window at home.
    EXPECT_EQ(shake.Next(), wxPoint(100, 200));
}

TEST(WindowShake, ARestartBeginsAgainFromTheNewPlace)
{
    WindowShake shake;
    shake.Start(wxPoint(0, 0));
    shake.Next();
    shake.Next();
    // Two moves of the old shake are done; the restart drops them and begins with the step to the
    // right, 50 + 5 = 55.
    shake.Start(wxPoint(50, 60));
    EXPECT_EQ(shake.Next(), wxPoint(55, 60));
}
