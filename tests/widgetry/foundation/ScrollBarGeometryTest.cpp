/*
 * Works out where a vertical scroll bar and its parts lie, which part a point hits, and how far
 * wheel, page and thumb drag scroll. Each geometry is built from a 200 x 300 client, a content
 * height and a scroll position, and the tests compare its rectangles and answers with numbers
 * worked out by hand. No window is needed.
 */
#include "ScrollBarGeometry.h"

#include <gtest/gtest.h>

namespace
{
using Part = ScrollBarGeometry::ScrollbarPart;
using Margins = ScrollBarGeometry::Margins;

const wxSize BarClient(200, 300);

// The content is narrowed only when it is taller than the client, since only then does a bar take
// up room beside it.
ScrollBarGeometry GeometryFor(int virtualHeight, int scrollY, const Margins& margins = {})
{
    const int contentWidth = virtualHeight > BarClient.GetHeight()
                                 ? ScrollBarGeometry::NarrowContentWidth(BarClient.GetWidth(), margins)
                                 : BarClient.GetWidth();
    return ScrollBarGeometry(contentWidth, BarClient, virtualHeight, scrollY, margins);
}
}

TEST(ScrollBarGeometryTest, ShowsOnlyForContentTallerThanTheClient)
{
    const ScrollBarGeometry fits = GeometryFor(300, 0);
    EXPECT_FALSE(fits.Shows());
    for (const wxPoint point : {wxPoint(195, 5), wxPoint(195, 295), wxPoint(195, 150), wxPoint(0, 0)})
        EXPECT_EQ(fits.HitTest(point, wxRect()), Part::PartNone);

    const ScrollBarGeometry onePixelTaller = GeometryFor(301, 0);
    EXPECT_TRUE(onePixelTaller.Shows());
    // Two arrows of 12 pixels leave 300 - 24 = 276 for the track, and 276 * 300 / 301 is just over
    // 275 for the thumb.
    EXPECT_EQ(onePixelTaller.Track().GetHeight(), 276);
    EXPECT_EQ(onePixelTaller.Thumb().GetHeight(), 275) << "almost the whole track";
}

TEST(ScrollBarGeometryTest, LongContentKeepsAMinimalThumbThatEndsAtTheTrackBottom)
{
    const int virtualHeight = 1000000;
    const ScrollBarGeometry atBottom = GeometryFor(virtualHeight, virtualHeight - 300);

    const wxRect thumb = atBottom.Thumb();
    // In proportion the thumb would be less than a pixel high, so the minimum of 12 applies; at
    // the last scroll position it must still end flush with the track.
    EXPECT_EQ(thumb.GetHeight(), 12);
    EXPECT_EQ(thumb.GetBottom(), atBottom.Track().GetBottom());
    EXPECT_EQ(thumb.GetX(), 188 + 1);
    EXPECT_EQ(thumb.GetWidth(), 10);
}

TEST(ScrollBarGeometryTest, ArrowsAnswerAtTheClientEdgesWhateverTheMargins)
{
    const Margins margins{2, 2, 2, 2};
    const ScrollBarGeometry geometry = GeometryFor(1000, 0, margins);
    const int x0 = 200 - 2 - 2 - 12;
    EXPECT_EQ(geometry.UpArrowCell(), wxRect(x0, 2, 12, 12));
    EXPECT_EQ(geometry.DownArrowCell(), wxRect(x0, 300 - 2 - 12, 12, 12));
    EXPECT_EQ(geometry.Track(), wxRect(x0, 14, 12, 300 - 4 - 24));

    const wxRect thumb = geometry.Thumb();
    struct Case
    {
        wxPoint point;
        int part;
    };
    // The arrow cells start 2 pixels in from the client edge, yet y = 0 and y = 299 still hit
    // them. To the right, x = 200 still counts as the bar, while one pixel left of x0 does not.
    const Case cases[] = {
        {{x0, 0}, Part::PartLineUp},
        {{x0 + 11, 11}, Part::PartLineUp},
        {{x0 + 5, 288}, Part::PartLineDown},
        {{x0 + 5, 299}, Part::PartLineDown},
        {{x0 + 5, thumb.GetTop() + 1}, Part::PartThumb},
        {{x0 + 5, thumb.GetBottom() + 20}, Part::PartPageDown},
        {{200, 150}, Part::PartPageDown},
        {{x0 - 1, 150}, Part::PartNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geometry.HitTest(c.point, thumb), c.part) << c.point.x << "," << c.point.y;

    const ScrollBarGeometry scrolled = GeometryFor(1000, 500, margins);
    // At scroll position 500 the thumb has moved well down, so y = 20 lies between the up arrow
    // and the thumb.
    EXPECT_EQ(scrolled.HitTest({x0 + 5, 20}, scrolled.Thumb()), Part::PartPageUp);
}

TEST(ScrollBarGeometryTest, WheelMovesWholeNotchesOnlyAndAPageIsTheClientLessALine)
{
    struct Case
    {
        int rotation;
        int delta;
        int moved;
    };
    // One full notch is 30 pixels, and turning the wheel forward scrolls up, hence the minus sign.
    // Part of a notch moves nothing, and a delta of 0 must give 0 instead of a division by zero.
    const Case cases[] = {{60, 120, 0}, {120, 120, -30}, {-240, 120, 60}, {-119, 120, 0}, {120, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ScrollBarGeometry::WheelDelta(c.rotation, c.delta), c.moved) << c.rotation;

    EXPECT_EQ(ScrollBarGeometry::PageStep(300), 270);
}

TEST(ScrollBarGeometryTest, ThumbDragMovesInProportionAndStaysInRange)
{
    // Range 700; travel = 300 - thumb - 24.
    struct Case
    {
        int scrollY;
        int pointerDelta;
        int target;
    };
    // This height is passed in and need not be the geometry's own thumb; 76 makes the travel an
    // even 300 - 76 - 24 = 200.
    const int thumb = 76;
    // One pixel is 700 / 200 = 3.5, cut to 3. From 600, a drag of 100 would reach 950 and stops at
    // 700.
    const Case cases[] = {
        {0, 20, 70},       // 20 / 200 * 700
        {0, 1, 3},         // small moves give small steps
        {0, -50, 0},       // clamped at the top
        {600, 100, 700},   // clamped at the bottom
        {350, -100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryFor(1000, c.scrollY).DragTarget(c.pointerDelta, thumb), c.target)
            << c.scrollY << " " << c.pointerDelta;
}
