#include "DisplayWait.h"

#include <chrono>
#include <thread>

// Xlib's macros (None, Status, Bool) stay inside this file: it is kept out of unity batches.
#include <X11/Xlib.h>

bool WaitForDisplay()
{
    const int attempts = 40;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (Display* display = XOpenDisplay(nullptr))
        {
            XCloseDisplay(display);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}
