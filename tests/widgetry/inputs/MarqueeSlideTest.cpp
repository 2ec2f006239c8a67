/*
 * Steps the slide and the scroll of a marquee frame by frame, with no window or timer, and
 * compares the positions they answer with worked sequences. Two helpers split the work: one starts
 * a slide and collects frames until it stops, the other asks for a single frame at rest. Both go
 * through NextFrame, which also moves a running slide on, so the order of the calls in a test
 * matters.
 */
#include "MarqueeScroll.h"
#include "MarqueeSlide.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int MarqueeHeight = 20;

// Runs one slide to its end and answers the y of the incoming text at every frame.
std::vector<int> IncomingPositions(MarqueeSlide& slide, const wxString& expectedIncoming)
{
    std::vector<int> positions;
    slide.Start();
    // The cap of 100 frames ends the loop when a slide never stops; at a height of 20 a slide
    // takes eight.
    while (slide.IsSliding() && positions.size() < 100)
    {
        const std::vector<MarqueeSlide::Line> lines = slide.NextFrame(MarqueeHeight);
        EXPECT_EQ(lines.size(), 2u);
        if (lines.size() != 2u)
            break;
        EXPECT_EQ(lines[1].text, expectedIncoming);
        // The outgoing text stays one marquee height above the incoming one, so both move as one
        // strip.
        EXPECT_EQ(lines[0].y, lines[1].y - MarqueeHeight);
        positions.push_back(lines[1].y);
    }
    return positions;
}

wxString ShownText(MarqueeSlide& slide)
{
    const std::vector<MarqueeSlide::Line> lines = slide.NextFrame(MarqueeHeight);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.empty() ? -1 : lines[0].y, 2);
    return lines.empty() ? wxString() : lines[0].text;
}
}

TEST(MarqueeSlideTest, WithoutTextsNothingIsDrawnEvenWhileSliding)
{
    MarqueeSlide slide;
    EXPECT_TRUE(slide.NextFrame(MarqueeHeight).empty());
    slide.Start();
    EXPECT_TRUE(slide.NextFrame(MarqueeHeight).empty());
}

TEST(MarqueeSlideTest, TheIncomingTextRisesThreePixelsPerFrameUntilItReachesTheTop)
{
    MarqueeSlide slide;
    slide.Append("first");
    slide.Append("second");
    EXPECT_EQ(ShownText(slide), "first");
    // The start at 22 is the resting y of 2 plus the height of 20. Seven steps of three pixels
    // lead to 1, and the frame at rest after that is back at 2.
    EXPECT_EQ(IncomingPositions(slide, "second"), (std::vector<int>{22, 19, 16, 13, 10, 7, 4, 1}));
    EXPECT_EQ(ShownText(slide), "second");
    // After the last text the first one comes back.
    EXPECT_FALSE(IncomingPositions(slide, "first").empty());
    EXPECT_EQ(ShownText(slide), "first");
}

TEST(MarqueeSlideTest, ASingleTextSlidesInAgainAtEverySwitch)
{
    MarqueeSlide slide;
    slide.Append("only");
    for (int switchCount = 0; switchCount < 3; ++switchCount)
    {
        EXPECT_EQ(IncomingPositions(slide, "only"), (std::vector<int>{22, 19, 16, 13, 10, 7, 4, 1}));
        EXPECT_EQ(ShownText(slide), "only");
    }
}

TEST(MarqueeSlideTest, ASwitchDuringASlideStartsItOverFromBelow)
{
    MarqueeSlide slide;
    slide.Append("a");
    slide.Append("b");
    slide.Start();
    slide.NextFrame(MarqueeHeight);
    slide.NextFrame(MarqueeHeight);
    // Two frames, 22 and 19, are already used up, so a slide that merely went on would answer 16
    // first.
    EXPECT_EQ(IncomingPositions(slide, "b").front(), 22);
    EXPECT_EQ(ShownText(slide), "b");
}

// A tip wider than its marquee: the shift rests at the start, moves step by step to the
// overflow, rests there and starts over; a tip that fits never moves.
TEST(MarqueeScrollTest, AWideTextMovesUntilItsEndShowsAndStartsOver)
{
    MarqueeScroll fits;
    // A negative overflow stands for a text narrower than its marquee.
    fits.Reset(-40);
    EXPECT_FALSE(fits.Moves());
    EXPECT_EQ(fits.NextFrame(), 0);

    MarqueeScroll wide;
    wide.Reset(7);
    ASSERT_TRUE(wide.Moves());
    std::vector<int> shifts;
    for (int frame = 0; frame < 2 * MarqueeScroll::RestFrames + 6; ++frame)
        shifts.push_back(wide.NextFrame());
    std::vector<int> expected(MarqueeScroll::RestFrames, 0);
    for (const int step : {2, 4, 6})
        expected.push_back(step);
    // After 6 a full step would pass the overflow, so the shift is cut to 7. That arriving frame
    // comes before the rest frames, hence the plus one.
    expected.insert(expected.end(), MarqueeScroll::RestFrames + 1, 7);
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(shifts, expected);
}
