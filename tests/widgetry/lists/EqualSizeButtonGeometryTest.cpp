/*
 * Checks that three tabs get equal whole-pixel widths inside the border, that the last one may be
 * drawn wider than it can be clicked, and that leftover pixels on the right belong to no tab.
 */
#include "EqualSizeButtonGeometry.h"

#include <gtest/gtest.h>

struct TabWidthCase
{
    int clientWidth;
    int border;
    int lastDrawnWidth;
    int hitAtRemainder;
};

class EqualSizeButtonGeometryTest : public ::testing::TestWithParam<TabWidthCase>
{
};

TEST_P(EqualSizeButtonGeometryTest, TabsShareTheWidthAndTheRemainderHitsNothing)
{
    const TabWidthCase& c = GetParam();
    const EqualSizeButtonGeometry geometry(wxSize(c.clientWidth, 30), c.border, 3);
    EXPECT_EQ(geometry.ButtonWidth(), 100);
    EXPECT_EQ(geometry.DrawRect(0).width, 100);
    EXPECT_EQ(geometry.DrawRect(1).width, 100);
    EXPECT_EQ(geometry.DrawRect(2).width, c.lastDrawnWidth);
    EXPECT_EQ(geometry.HitTest(wxPoint(c.border + 5, 10)), 0u);
    // Steps back from the right edge past the border and the extra drawn width. For {301, 0, 101,
    // 300} that is 301 - 1 - 0 - 1 = 299, the last pixel of tab 2, while 300 hits nothing.
    EXPECT_EQ(geometry.HitTest(wxPoint(c.clientWidth - 1 - c.border - (c.lastDrawnWidth - 100), 10)), 2u);
    EXPECT_EQ(geometry.HitTest(wxPoint(c.hitAtRemainder, 10)), EqualSizeButtonGeometry::kNone);
}

INSTANTIATE_TEST_SUITE_P(Widths, EqualSizeButtonGeometryTest,
                         ::testing::Values(TabWidthCase{300, 0, 100, 300}, TabWidthCase{301, 0, 101, 300},
                                           TabWidthCase{304, 1, 101, 303}));

TEST(EqualSizeButtonGeometryEmptyTest, NoTabsHitNothing)
{
    EXPECT_EQ(EqualSizeButtonGeometry(wxSize(100, 20), 0, 0).HitTest(wxPoint(5, 5)), EqualSizeButtonGeometry::kNone);
}
