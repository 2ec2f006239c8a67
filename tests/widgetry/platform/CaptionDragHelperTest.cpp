/*
 * Pins down which hit code a point gets for a given window rectangle, without a real window. One
 * test steps across the inner edges of the resize bands. The other turns the resize border off and
 * on and shows how the last flag decides between caption and client.
 */
#include "CaptionDragHelper.h"

#include <gtest/gtest.h>

TEST(CaptionDragHelperTest, HitCodesFollowTheFivePixelBandsOfAResizableWindow)
{
    const wxRect window(100, 50, 300, 200);
    const int L = 100, T = 50, R = 400, B = 250;
    struct Case
    {
        wxPoint point;
        int code;
    };
    // The left band covers x 100 to 104 and the right one starts at 396, so at the top edge 395 is
    // HitTop and 396 is HitTopRight. A corner needs both bands: (104, 55) is one row too low and
    // gives HitLeft.
    const Case cases[] = {
        {{R - 5, T}, CaptionDragHelper::HitTop},
        {{R - 4, T}, CaptionDragHelper::HitTopRight},
        {{L + 4, T + 4}, CaptionDragHelper::HitTopLeft},
        {{L + 5, T + 4}, CaptionDragHelper::HitTop},
        {{L + 4, T + 5}, CaptionDragHelper::HitLeft},
        {{L, B}, CaptionDragHelper::HitBottomLeft},
        {{L + 4, B - 5}, CaptionDragHelper::HitLeft},
        {{R, B}, CaptionDragHelper::HitBottomRight},
        {{R - 4, B - 4}, CaptionDragHelper::HitBottomRight},
        {{R - 4, B - 5}, CaptionDragHelper::HitRight},
        {{L + 150, B - 4}, CaptionDragHelper::HitBottom},
        {{L + 150, B - 5}, CaptionDragHelper::HitCaption},
        {{R - 5, T + 5}, CaptionDragHelper::HitCaption},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionDragHelper::HitTestCode(c.point, window, true, true), c.code)
            << c.point.x - L << ", " << c.point.y - T;
}

TEST(CaptionDragHelperTest, WithoutResizeBorderTheSurfaceIsCaptionOrClient)
{
    const wxRect window(100, 50, 300, 200);
    for (const wxPoint& point : {wxPoint(100, 50), wxPoint(104, 54), wxPoint(399, 249), wxPoint(250, 150)})
    {
        EXPECT_EQ(CaptionDragHelper::HitTestCode(point, window, false, true), CaptionDragHelper::HitCaption);
        EXPECT_EQ(CaptionDragHelper::HitTestCode(point, window, false, false), CaptionDragHelper::HitClient);
    }
    // With the border on, the corner still resizes although the caption flag is off; the flag
    // matters for the interior.
    EXPECT_EQ(CaptionDragHelper::HitTestCode(wxPoint(100, 50), window, true, false), CaptionDragHelper::HitTopLeft);
    EXPECT_EQ(CaptionDragHelper::HitTestCode(wxPoint(250, 150), window, true, false), CaptionDragHelper::HitClient);
}
