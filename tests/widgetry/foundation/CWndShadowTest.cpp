#include "CWndShadow.h"
#include "RoundedOutline.h"

#include <gtest/gtest.h>

namespace
{
const wxSize ShadowParentSize(60, 40);

bool WholeRectangle(const wxSize& size, const wxPoint& pixel)
{
    return wxRect(size).Contains(pixel);
}

bool RoundedParent(const wxSize& size, const wxPoint& pixel)
{
    return RoundedOutline::Contains(size, 2, RoundedOutline::AllCorners, pixel);
}
}

TEST(CWndShadowTest, DefaultShadowReachesSixPixelsAroundAndLeavesTheParentClear)
{
    const wxImage shadow = CWndShadow::MakeShadow(WholeRectangle, ShadowParentSize, CWndShadow::Look());
    ASSERT_EQ(shadow.GetSize(), ShadowParentSize + wxSize(12, 12));
    ASSERT_TRUE(shadow.HasAlpha());
    const int middle = 6 + ShadowParentSize.y / 2;
    // The soft edge starts 2 pixels inside the parent (8 = the kernel radius), so its outer
    // pixel lies 8 from the edge and the pixels under the parent are cut out.
    EXPECT_EQ(shadow.GetAlpha(0, middle), 4);
    EXPECT_EQ(shadow.GetAlpha(5, middle), 26);
    EXPECT_EQ(shadow.GetAlpha(6, middle), 0);
    EXPECT_EQ(shadow.GetAlpha(6 + 30, 6 + 20), 0);
    EXPECT_EQ(shadow.GetAlpha(0, 0), 0);
    EXPECT_EQ(shadow.GetRed(0, middle), 0);
}

TEST(CWndShadowTest, KernelAlphaByDistanceShowsWhereTheParentIsShiftedAway)
{
    CWndShadow::Look look;
    look.xOffset = 12;
    const wxImage shadow = CWndShadow::MakeShadow(WholeRectangle, ShadowParentSize, look);
    const int middle = 6 + ShadowParentSize.y / 2;
    // The shrunk span ends at column w + 3; the parent's cut-out moved 12 pixels left.
    const int edge = ShadowParentSize.x + 3;
    EXPECT_EQ(shadow.GetAlpha(edge, middle), 40);
    EXPECT_EQ(shadow.GetAlpha(edge + 1, middle), 35);
    EXPECT_EQ(shadow.GetAlpha(edge + 8, middle), 4);
    EXPECT_EQ(shadow.GetAlpha(edge - 9, middle), 40);
    EXPECT_EQ(shadow.GetAlpha(edge - 10, middle), 0);
}

TEST(CWndShadowTest, RoundedParentCornersStayShaded)
{
    const wxImage square = CWndShadow::MakeShadow(WholeRectangle, ShadowParentSize, CWndShadow::Look());
    const wxImage rounded = CWndShadow::MakeShadow(RoundedParent, ShadowParentSize, CWndShadow::Look());
    EXPECT_EQ(square.GetAlpha(6, 6), 0);
    EXPECT_GT(rounded.GetAlpha(6, 6), 0);
    EXPECT_EQ(rounded.GetAlpha(7, 6), 0);
    EXPECT_GT(rounded.GetAlpha(6 + ShadowParentSize.x - 1, 6 + ShadowParentSize.y - 1), 0);
}

TEST(CWndShadowTest, SettersRefuseValuesOutOfRangeAndKeepEveryValue)
{
    CWndShadow shadow;
    EXPECT_FALSE(shadow.SetSize(21));
    EXPECT_FALSE(shadow.SetSharpness(21));
    EXPECT_FALSE(shadow.SetDarkness(256));
    EXPECT_TRUE(shadow.SetPosition(3, -4));
    EXPECT_FALSE(shadow.SetPosition(0, 21));
    EXPECT_EQ(shadow.GetLook().xOffset, 3);
    EXPECT_EQ(shadow.GetLook().yOffset, -4);
    EXPECT_EQ(shadow.GetLook().size, 6);
    EXPECT_EQ(shadow.GetLook().sharpness, 8u);
    EXPECT_EQ(shadow.GetLook().darkness, 40u);
    EXPECT_TRUE(shadow.SetSize(-20));
    EXPECT_EQ(shadow.GetLook().size, -20);
}

TEST(CWndShadowTest, OnlyTheFirstInitializeAnswersTrue)
{
    EXPECT_TRUE(CWndShadow::Initialize());
    EXPECT_FALSE(CWndShadow::Initialize());
}

// On a doubled desktop the shadow window shows a picture of twice the pixels: the same shadow
// (each 2 x 2 block of it as dark as the single pixel in its place), with the parent's outline
// and the soft edge in the finer pixels instead of enlarged ones.
TEST(CWndShadowTest, ADoubledDesktopsShadowIsTheSameShadowInTwiceThePixels)
{
    CWndShadow::Look shifted;
    shifted.xOffset = 3;
    shifted.yOffset = -2;
    const struct
    {
        const char* name;
        CWndShadow::ParentShape shape;
        CWndShadow::Look look;
    } cases[] = {{"rectangle", WholeRectangle, CWndShadow::Look()},
                 {"rounded", RoundedParent, CWndShadow::Look()},
                 {"shifted", WholeRectangle, shifted}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxImage single = CWndShadow::MakeShadowForScale(c.shape, ShadowParentSize, c.look, 1);
        const wxImage doubled = CWndShadow::MakeShadowForScale(c.shape, ShadowParentSize, c.look, 2);
        ASSERT_EQ(doubled.GetSize(), single.GetSize() * 2);
        int worst = 0;
        for (int y = 0; y < single.GetHeight(); ++y)
            for (int x = 0; x < single.GetWidth(); ++x)
            {
                const int block = doubled.GetAlpha(2 * x, 2 * y) + doubled.GetAlpha(2 * x + 1, 2 * y) +
                                  doubled.GetAlpha(2 * x, 2 * y + 1) + doubled.GetAlpha(2 * x + 1, 2 * y + 1);
                worst = std::max(worst, std::abs(block / 4 - single.GetAlpha(x, y)));
            }
        EXPECT_LE(worst, 4);
        // Under the parent it stays clear, to its last finer pixel.
        const int edge = 2 * c.look.size - 2 * c.look.xOffset;
        const int middle = doubled.GetHeight() / 2;
        EXPECT_EQ(doubled.GetAlpha(edge, middle), 0);
        EXPECT_GT(doubled.GetAlpha(edge - 1, middle), 0);
    }
}
