#include "RoundedOutline.h"

#include <algorithm>
#include <cmath>

namespace
{
bool OutsideCornerCircle(double px, double py, double cx, double cy, double radius)
{
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius;
}

// Adds row `y` of the outline, from its first pixel inside to its last. Only a corner takes
// pixels from a row's ends, so each scan stops within the radius on any window wider than two
// radii.
void AddOutlineRow(wxRegion& region, const wxSize& size, double radius, int corners, int y)
{
    int left = 0;
    while (left < size.x && !RoundedOutline::Contains(size, radius, corners, wxPoint(left, y)))
        ++left;
    int right = size.x - 1;
    while (right > left && !RoundedOutline::Contains(size, radius, corners, wxPoint(right, y)))
        --right;
    if (left < size.x)
        region.Union(left, y, right - left + 1, 1);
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

wxRegion RoundedOutline::Region(const wxSize& size, double radius, int corners)
{
    wxRegion region;
    if (size.x <= 0 || size.y <= 0)
        return region;
    // The rows a corner may narrow, at the top and at the bottom.
    const int band = std::min(radius > 0 ? static_cast<int>(std::ceil(radius)) : 0, (size.y + 1) / 2);
    if (size.y > 2 * band)
        region.Union(0, band, size.x, size.y - 2 * band);
    for (int y = 0; y < band; ++y)
    {
        AddOutlineRow(region, size, radius, corners, y);
        if (size.y - 1 - y != y)
            AddOutlineRow(region, size, radius, corners, size.y - 1 - y);
    }
    return region;
}
