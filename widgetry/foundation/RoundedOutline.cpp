#include "RoundedOutline.h"

namespace
{
bool OutsideCornerCircle(double px, double py, double cx, double cy, double radius)
{
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius;
}
}

bool RoundedOutline::Contains(const wxSize& size, double radius, int corners, const wxPoint& pixel)
{
    if (!wxRect(size).Contains(pixel))
        return false;
    if (radius <= 0)
        return true;
    const double px = pixel.x + 0.5;
    const double py = pixel.y + 0.5;
    const double right = size.x - radius;
    const double bottom = size.y - radius;
    if ((corners & TopLeft) && px < radius && py < radius)
        return !OutsideCornerCircle(px, py, radius, radius, radius);
    if ((corners & TopRight) && px > right && py < radius)
        return !OutsideCornerCircle(px, py, right, radius, radius);
    if ((corners & BottomLeft) && px < radius && py > bottom)
        return !OutsideCornerCircle(px, py, radius, bottom, radius);
    if ((corners & BottomRight) && px > right && py > bottom)
        return !OutsideCornerCircle(px, py, right, bottom, radius);
    return true;
}
