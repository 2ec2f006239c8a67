/*
 * Tells whether a process has a visible window by walking the direct children of the X root window
 * and comparing the pid each one publishes with the one asked for. Every call opens its own
 * display connection and closes it before returning. Without a display the answer is no.
 */
#include "ProcessWindows.h"

// Xlib's macros (None, Bool, Status) stay in this file: it is kept out of the unity batches.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
long WindowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    // For format 32 Xlib returns an array of long, even where long has 64 bits, hence the cast. A
    // window without the property leaves items at 0, so the pid stays 0.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success && data && items == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}
}

bool ProcessShowsAWindow(long pid)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool shown = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && !shown; ++i)
        {
            XWindowAttributes attributes;
            shown = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                && WindowPid(display, children[i], pidAtom) == pid;
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}
