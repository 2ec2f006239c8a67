/*
 * Copies a rectangle of the root window into a vector over a short-lived X connection, then
 * answers colours from that copy.
 */
#include "ScreenArea.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

ScreenArea::ScreenArea(const wxRect& area) : area_(area)
{
    Display* display = XOpenDisplay(nullptr);
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            pixels_.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    XCloseDisplay(display);
}

wxColour ScreenArea::At(int x, int y) const
{
    // Rows lie end to end: in an area 10 wide, point (3, 2) is entry 23.
    const unsigned long pixel = pixels_[static_cast<size_t>(y * area_.width + x)];
    // Red is the highest of three bytes: 0x336699 gives 0x33, 0x66, 0x99.
    return wxColour((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}
