/*
 * Plays small GIFs through AnimationPlayer against a clock the tests move by hand, so no test
 * waits for real time. MakeTestGif builds the bytes in memory, GifAnimationLoader turns them into
 * a wxAnimation, and SetAnimation takes that together with delays each test chooses itself. After
 * that a test adds to the clock, calls Advance and looks at the current frame or its composed
 * picture. Fitting to a size and inverting an image are checked on their own, without a clock.
 */
#include "AnimationPlayer.h"
#include "GifAnimationLoader.h"
#include "TestGif.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

namespace
{
// The constants below are indexes into this table, so its order and theirs must change together.
const TestGifColour PlayerPalette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
constexpr uint8_t PaletteBlack = 0, PaletteRed = 1, PaletteBlue = 2, PaletteGreen = 3;

// The delays read from the GIF are dropped, because the tests hand their own to SetAnimation. A
// failed load is reported with EXPECT_TRUE, since the ASSERT macros cannot be used in a function
// that returns a value.
wxAnimation LoadPlayerGif(const std::string& gif)
{
    // The stream reads straight from the string's buffer, so the string has to outlive it.
    wxMemoryInputStream stream(gif.data(), gif.size());
    wxAnimation animation;
    std::vector<int> delays;
    EXPECT_TRUE(GifAnimationLoader::Load(stream, animation, delays));
    return animation;
}

// Two plain 2 x 2 frames, for the tests that only look at timing.
wxAnimation TwoFrameAnimation()
{
    TestGifFrame frame{0, 0, 2, 2, 10, 0, -1, {PaletteRed, PaletteRed, PaletteRed, PaletteRed}};
    return LoadPlayerGif(MakeTestGif(2, 2, PlayerPalette, {frame, frame}));
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
}

class AnimationPlayerTest : public ::testing::Test
{
protected:
    wxLongLong now = 1000000;
    // The lambda captures the fixture and reads the clock at each call, so a change to now counts
    // from the next Advance on.
    AnimationPlayer player{[this] { return now; }};
};

TEST_F(AnimationPlayerTest, DelaysBelowOneMillisecondPlayAtOneHundred)
{
    // The 0 and the -3 both become 100 while 50 stays, which gives 100 + 50 + 100 = 250 for the
    // whole cycle.
    player.SetAnimation(TwoFrameAnimation(), {0, 50, -3});

    EXPECT_EQ(player.GetDelays(), (std::vector<int>{100, 50, 100}));
    EXPECT_EQ(player.GetTotalDuration(), 250);
}

TEST_F(AnimationPlayerTest, AdvancesByTheRemainderOfTheTimeSinceTheLastChange)
{
    struct Case
    {
        int elapsedSinceChange;
        bool movesOn;
    };
    // Delays 100, 100: a cycle is 200 ms, so 250 ms late compares only the remainder 50.
    const Case cases[] = {{100, false}, {150, true}, {250, false}, {301, true}, {-1, false}};
    // A frame gives way only when the remainder is greater than its delay: 100 still holds, while
    // 301 leaves 301 - 200 = 101 and moves on. With two frames, moving on from frame 1 wraps to
    // frame 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.elapsedSinceChange);
        // Setting the animation again restarts it at the first frame, so the cases stay
        // independent although the clock keeps running on.
        player.SetAnimation(TwoFrameAnimation(), {100, 100});
        now += 2;
        ASSERT_TRUE(player.Advance()) << "the first frame shows only until the next call";
        ASSERT_EQ(player.GetCurrentFrame(), 1);
        now += c.elapsedSinceChange;
        EXPECT_EQ(player.Advance(), c.movesOn);
        EXPECT_EQ(player.GetCurrentFrame(), c.movesOn ? 0 : 1);
    }
}

TEST_F(AnimationPlayerTest, ClockSetBackwardsHoldsTheFrameUntilItPassesTheStartAgain)
{
    player.SetAnimation(TwoFrameAnimation(), {100, 100});
    now += 2;
    ASSERT_TRUE(player.Advance());
    const wxLongLong changedAt = now;

    // Measured from changedAt the three calls see -1000, 50 and 101 ms against a delay of 100, so
    // only the last one changes the frame.
    now = changedAt - 1000;
    EXPECT_FALSE(player.Advance());
    now = changedAt + 50;
    EXPECT_FALSE(player.Advance());
    now = changedAt + 101;
    EXPECT_TRUE(player.Advance());
    EXPECT_EQ(player.GetCurrentFrame(), 0);
}

TEST_F(AnimationPlayerTest, WithoutDelaysNothingPlays)
{
    // The animation itself has two frames; with an empty delay list there is still neither a frame
    // change nor a current picture.
    player.SetAnimation(TwoFrameAnimation(), {});
    now += 1000;

    EXPECT_FALSE(player.Advance());
    EXPECT_FALSE(player.GetCurrentImage().IsOk());
}

TEST(AnimationPlayerFitTest, FitsOnceKeepingTheAspectRatio)
{
    struct Case
    {
        wxSize maxSize;
        wxSize drawn;
    };
    // The picture is 200 x 100. Room of 50 x 100 is limited by its width, a quarter of 200, so the
    // height becomes 25; room of 300 x 300 does not enlarge the picture.
    const Case cases[] = {
        {{100, 100}, {100, 50}},
        {{300, 300}, {200, 100}},
        {{200, 100}, {200, 100}},
        {{50, 100}, {50, 25}},
    };
    for (const Case& c : cases)
    {
        AnimationPlayer player;
        player.frameWidth = 200;
        player.frameHeight = 100;
        EXPECT_EQ(player.FitToSize(c.maxSize), c.drawn.GetHeight());
        EXPECT_EQ(wxSize(player.drawWidth, player.drawHeight), c.drawn);
        EXPECT_EQ(player.FitToSize(wxSize(10, 10)), c.drawn.GetHeight())
            << "a second fit keeps the first result";
    }
}

TEST_F(AnimationPlayerTest, ComposesSubFramesThatKeepWhatLiesBelowAndStartsTheCycleAfresh)
{
    // A red 4 x 4 picture, then a 2 x 2 blue frame at (2, 2) with one transparent pixel, then
    // a green pixel at (0, 0); each left in place for the next.
    const std::vector<TestGifFrame> frames = {
        {0, 0, 4, 4, 10, 1, -1, std::vector<uint8_t>(16, PaletteRed)},
        {2, 2, 2, 2, 10, 1, PaletteBlack, {PaletteBlue, PaletteBlack, PaletteBlue, PaletteBlue}},
        {0, 0, 1, 1, 10, 1, -1, {PaletteGreen}},
    };
    player.SetAnimation(LoadPlayerGif(MakeTestGif(4, 4, PlayerPalette, frames)), {100, 100, 100});
    ASSERT_EQ(wxSize(player.frameWidth, player.frameHeight), wxSize(4, 4));

    now += 2;
    ASSERT_TRUE(player.Advance());
    // 101 ms is the shortest wait that passes a delay of 100.
    now += 101;
    ASSERT_TRUE(player.Advance());
    ASSERT_EQ(player.GetCurrentFrame(), 2);

    const wxImage& picture = player.GetCurrentImage();
    ASSERT_EQ(picture.GetSize(), wxSize(4, 4));
    const struct
    {
        int x, y;
        wxColour colour;
    } probes[] = {
        {0, 0, *wxGREEN}, {1, 0, *wxRED}, {1, 1, *wxRED},  {2, 2, *wxBLUE},
        {3, 2, *wxRED},   {2, 3, *wxBLUE}, {3, 3, *wxBLUE}, {0, 3, *wxRED},
    };
    // The transparent pixel of the blue frame falls on (3, 2), so the red of the first frame must
    // show there, and (0, 0) carries the green of the third.
    for (const auto& probe : probes)
        EXPECT_EQ(PixelAt(picture, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;

    // Wrapping to frame 0 must drop what the later frames drew: the green at (0, 0) and the blue
    // at (2, 2) are red again.
    now += 101;
    ASSERT_TRUE(player.Advance());
    ASSERT_EQ(player.GetCurrentFrame(), 0);
    EXPECT_EQ(PixelAt(player.GetCurrentImage(), 0, 0), *wxRED);
    EXPECT_EQ(PixelAt(player.GetCurrentImage(), 2, 2), *wxRED);
}

TEST(InvertImageTest, InvertsColoursAndKeepsAlphaAndTheMaskedPixels)
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, 10, 100, 250);
    image.SetRGB(1, 0, 1, 2, 3);
    image.SetAlpha();
    image.SetAlpha(0, 0, 77);
    image.SetAlpha(1, 0, 200);
    image.SetMaskColour(1, 2, 3);

    const wxImage inverted = InvertImage(image);

    EXPECT_EQ(PixelAt(inverted, 0, 0), wxColour(245, 155, 5));
    EXPECT_EQ(inverted.GetAlpha(0, 0), 77);
    EXPECT_EQ(inverted.GetAlpha(1, 0), 200);
    // With a threshold of 0 no alpha value counts as transparent, so these two checks depend on
    // the mask alone.
    EXPECT_FALSE(inverted.IsTransparent(0, 0, 0));
    EXPECT_TRUE(inverted.IsTransparent(1, 0, 0)) << "the masked pixel stays masked";
    // Copies of a wxImage share their pixels, so inverting without separating them first would
    // show up here.
    EXPECT_EQ(PixelAt(image, 0, 0), wxColour(10, 100, 250)) << "the original is untouched";
}
