/*
 * Keeps the picture's own size, its displayed size and the zoom percentage together. Fit starts
 * from a new picture; Notch and Reset then change the display without touching the window size.
 */
#include "BitmapViewZoom.h"

#include <algorithm>
#include <cmath>

BitmapViewZoom::BitmapViewZoom(const wxSize& defaultSize, const wxSize& maxSize)
    : defaultSize(defaultSize), maxSize(maxSize)
{
}

wxSize BitmapViewZoom::Fit(const wxSize& image)
{
    imageSize = image;
    const double iw = image.x, ih = image.y, mw = maxSize.x, mh = maxSize.y;
    wxSize window;
    if (image.x <= defaultSize.x && image.y <= defaultSize.y)
    {
        displaySize = image;
        window = defaultSize;
    }
    else if (image.x > maxSize.x && image.y > maxSize.y)
    {
        const double rw = iw / mw, rh = ih / mh;
        // The tighter side decides: 3820 by 4120 within 1910 by 1030 has ratios 2 and 4, giving
        // 955 by 1030 at 25%.
        displaySize = rh > rw ? wxSize(int(iw / rh), maxSize.y) : wxSize(maxSize.x, int(ih / rw));
        window = wxSize(std::max(displaySize.x, defaultSize.x), std::max(displaySize.y, defaultSize.y));
    }
    else if (image.x > maxSize.x)
    {
        displaySize = wxSize(maxSize.x, int(ih / (iw / mw)));
        window = wxSize(maxSize.x, std::max(displaySize.y, defaultSize.y));
    }
    else if (image.y > maxSize.y)
    {
        displaySize = wxSize(int(iw / (ih / mh)), maxSize.y);
        window = wxSize(std::max(displaySize.x, defaultSize.x), maxSize.y);
    }
    else
    {
        displaySize = image;
        window = wxSize(std::max(image.x, defaultSize.x), std::max(image.y, defaultSize.y));
    }
    // An empty picture keeps the former zoom instead of dividing by zero.
    if (image.x > 0)
        SetProportion(float(displaySize.x) * 100.0f / float(image.x));
    return window;
}

void BitmapViewZoom::SetProportion(double percent)
{
    // 92 becomes 100, while 110 stays.
    zoom = std::fabs(percent - 100.0) < 10.0 ? 100.0 : percent;
}

bool BitmapViewZoom::Notch(int notches)
{
    const int whole = int(zoom);
    if (notches == 0 || (whole == int(MaxZoom) && notches > 0) || (whole == int(MinZoom) && notches < 0))
        return false;
    const float step = float(std::abs(notches)) * 0.2f;
    // From 100, one notch gives 120 or 83.3, both outside the snapping range.
    SetProportion(notches > 0 ? zoom + zoom * step : zoom / (step + 1.0f));
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // Computed from the original size, so rounding does not add up over notches.
    displaySize = wxSize(int(imageSize.x * zoom / 100.0), int(imageSize.y * zoom / 100.0));
    return true;
}

void BitmapViewZoom::Reset()
{
    SetProportion(100.0);
    displaySize = imageSize;
}
