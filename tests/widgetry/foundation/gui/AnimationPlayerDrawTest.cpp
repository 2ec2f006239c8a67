/*
 * Draws a one-frame GIF into a small white bitmap and probes single pixels of the result. Each
 * case sets the drawn size, lets the player draw plain or inverted, and checks one point in the
 * red part, one in the blue part and two just outside.
 */
#include "AnimationPlayer.h"
#include "GifAnimationLoader.h"
#include "TestGif.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/mstream.h>

namespace
{
// A 4 x 4 picture: red with a blue bottom-right quarter.
wxAnimation QuarterGif()
{
    const TestGifColour palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    // Read as four rows of four, the 2s fill columns 2 and 3 of the last two rows.
    const std::vector<uint8_t> pixels = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2};
    const std::string gif = MakeTestGif(4, 4, palette, {{0, 0, 4, 4, 10, 0, -1, pixels}});
    wxMemoryInputStream stream(gif.data(), gif.size());
    wxAnimation animation;
    std::vector<int> delays;
    EXPECT_TRUE(GifAnimationLoader::Load(stream, animation, delays));
    return animation;
}

wxImage DrawnBy(AnimationPlayer& player, bool inverted)
{
    wxBitmap canvas(12, 12);
    {
        // The inner block ends the memory DC first, so the bitmap is no longer selected into it
        // when it is converted.
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        player.Draw(dc, 2, 2, inverted);
    }
    return canvas.ConvertToImage();
}

wxColour DrawnPixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool NearColour(const wxColour& a, const wxColour& b)
{
    // The tolerance of 40 per channel leaves room for colours blended by scaling; the white around
    // the picture is compared exactly instead.
    return std::abs(a.Red() - b.Red()) <= 40 && std::abs(a.Green() - b.Green()) <= 40 &&
           std::abs(a.Blue() - b.Blue()) <= 40;
}
}

TEST(AnimationPlayerDrawTest, DrawsAtTheDrawnSizeInvertedOrNot)
{
    struct Case
    {
        const char* what;
        wxSize drawn;
        bool inverted;
        wxPoint redProbe;
        wxPoint blueProbe;
        wxPoint outside;
    };
    // The picture starts at (2, 2). At 8 x 8 it covers 2 to 9 with blue from 6 on, so (8, 8) is
    // blue and (10, 10) is the first point beyond its corner.
    const Case cases[] = {
        {"full size", {4, 4}, false, {2, 2}, {5, 5}, {6, 6}},
        {"full size inverted", {4, 4}, true, {2, 2}, {5, 5}, {6, 6}},
        {"scaled down inverted", {2, 2}, true, {2, 2}, {3, 3}, {4, 4}},
        {"enlarged", {8, 8}, false, {3, 3}, {8, 8}, {10, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimationPlayer player;
        player.SetAnimation(QuarterGif(), {100});
        // The size is set directly because the case of 8 x 8 is larger than the picture, and
        // fitting does not enlarge.
        player.drawWidth = c.drawn.GetWidth();
        player.drawHeight = c.drawn.GetHeight();
        const wxImage drawn = DrawnBy(player, c.inverted);
        // Inverting takes each channel from 255, so red turns into cyan and blue into yellow.
        const wxColour red = c.inverted ? wxColour(0, 255, 255) : *wxRED;
        const wxColour blue = c.inverted ? wxColour(255, 255, 0) : *wxBLUE;
        EXPECT_TRUE(NearColour(DrawnPixel(drawn, c.redProbe.x, c.redProbe.y), red));
        EXPECT_TRUE(NearColour(DrawnPixel(drawn, c.blueProbe.x, c.blueProbe.y), blue));
        EXPECT_EQ(DrawnPixel(drawn, c.outside.x, c.outside.y), *wxWHITE);
        EXPECT_EQ(DrawnPixel(drawn, 1, 1), *wxWHITE);
    }
}
