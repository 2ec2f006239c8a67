/*
 * Watches a rectangle of the root window: WaitFor alternates between a full read and
 * WaitForDrawing, which sleeps until a damage event touches the rectangle or the deadline passes.
 * Damage is tracked from the constructor on, so drawing that falls between a read and the wait is
 * queued on the connection and leads to another read. HoldsText and HoldsRule judge such a read by
 * counting its dark or grey pixels.
 */
#include "ScreenStrip.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <sys/select.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace
{
const size_t TextPixels = 40;

int Red(unsigned long pixel)
{
    return static_cast<int>((pixel >> 16) & 0xff);
}

int Green(unsigned long pixel)
{
    return static_cast<int>((pixel >> 8) & 0xff);
}

int Blue(unsigned long pixel)
{
    return static_cast<int>(pixel & 0xff);
}

bool IsDark(unsigned long pixel)
{
    return Red(pixel) < 128 && Green(pixel) < 128 && Blue(pixel) < 128;
}

// Red below 200 keeps pale greys out: 0xC0C0C0 (192) counts, 0xF0F0F0 (240) does not, while black
// does.
bool IsGrey(unsigned long pixel)
{
    return Red(pixel) < 200 && std::abs(Red(pixel) - Green(pixel)) < 16 && std::abs(Green(pixel) - Blue(pixel)) < 16;
}
}

ScreenStrip::ScreenStrip(int x, int y, int width, int height)
    : display_(XOpenDisplay(nullptr)), x_(x), y_(y), width_(width), height_(height)
{
    int error = 0;
    if (!display_ || !XDamageQueryExtension(display_, &damageEvent_, &error))
        throw std::runtime_error("no X display with the Damage extension to read the screen on");
    // Raw rectangles arrive as one event for each drawing, with no need to subtract the damage
    // before the next is reported.
    damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
}

ScreenStrip::~ScreenStrip()
{
    XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
}

bool ScreenStrip::Intersects(int x, int y, int width, int height) const
{
    return x < x_ + width_ && x_ < x + width && y < y_ + height_ && y_ < y + height;
}

bool ScreenStrip::WaitForDrawing(std::chrono::steady_clock::time_point until) const
{
    const int fd = ConnectionNumber(display_);
    for (;;)
    {
        // Drained before select, since Xlib may already have read events off the socket, and
        // select would not wake for those.
        while (XPending(display_) > 0)
        {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != damageEvent_ + XDamageNotify)
                continue;
            const XRectangle& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
            if (Intersects(area.x, area.y, area.width, area.height))
                return true;
        }
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        // 1.5 s left becomes 1 s and 500000 us; whatever ends the select, the loop checks events
        // and clock again.
        timeval wait{static_cast<time_t>(micro / 1000000), static_cast<suseconds_t>(micro % 1000000)};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
}

// The benchmarks' screens are 24 bits deep, red, green and blue in that order.
ScreenStrip::Pixels ScreenStrip::Read() const
{
    Pixels pixels;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x_, y_, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column)
            pixels.push_back(XGetPixel(image, column, row) & 0xffffff);
    XDestroyImage(image);
    return pixels;
}

bool ScreenStrip::WaitFor(const std::function<bool(const Pixels&)>& drawn, std::chrono::milliseconds timeout,
                          std::chrono::steady_clock::time_point& seen) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The first read comes before any wait, so a rectangle already drawn is accepted even with a
    // zero time-out.
    do
    {
        const Pixels now = Read();
        // Taken after the read but before `drawn` runs, so the time includes fetching the pixels
        // and not judging them.
        seen = std::chrono::steady_clock::now();
        if (!now.empty() && drawn(now))
            return true;
    } while (WaitForDrawing(deadline));
    return false;
}

bool ScreenStrip::HoldsText(const Pixels& pixels)
{
    return static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), IsDark)) >= TextPixels;
}

bool ScreenStrip::HoldsRule(const Pixels& pixels) const
{
    const size_t width = static_cast<size_t>(width_);
    // Grey pixels count wherever they stand in the row: at a width of 300, 200 are enough (600 >=
    // 600).
    for (size_t row = 0; row + width <= pixels.size(); row += width)
        if (static_cast<size_t>(std::count_if(pixels.begin() + static_cast<long>(row),
                                              pixels.begin() + static_cast<long>(row + width), IsGrey)) * 3 >=
            width * 2)
            return true;
    return false;
}
