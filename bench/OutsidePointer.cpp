/*
 * Sends motion and left-button events to the X server over a connection held for the object's
 * lifetime. Clicks are built from single presses and releases, each synchronised with the server
 * before the next step.
 */
#include "OutsidePointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

namespace
{
// Well inside the toolkit's double-click time, as a quick hand clicks.
const auto BetweenClicks = std::chrono::milliseconds(60);
}

OutsidePointer::OutsidePointer() : display_(XOpenDisplay(nullptr))
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("no X display with the XTest extension");
}

OutsidePointer::~OutsidePointer()
{
    XCloseDisplay(display_);
}

void OutsidePointer::Button(bool pressed)
{
    XTestFakeButtonEvent(display_, 1, pressed ? True : False, CurrentTime);
    // Flushes the request and waits until the server has processed it; otherwise it could linger
    // in Xlib's output buffer and spoil the timing.
    XSync(display_, False);
}

void OutsidePointer::Click(int x, int y)
{
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    Button(true);
    Button(false);
}

std::chrono::steady_clock::time_point OutsidePointer::DoubleClick(int x, int y)
{
    Click(x, y);
    std::this_thread::sleep_for(BetweenClicks);
    // Taken just before the press, so the press's round trip counts towards the measured time.
    const auto second = std::chrono::steady_clock::now();
    Button(true);
    Button(false);
    return second;
}
