/*
 * Tells how long the user has been idle. The X server's screen saver extension is asked first;
 * when it cannot answer, the time since the last `NoteInput` counts instead, so that fallback is
 * only as exact as the calls that report input.
 */
#include "platform/DesktopIdleTime.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <wx/utils.h>

#include <atomic>

namespace
{
using IdleClock = std::chrono::steady_clock;

// Holds clock ticks, not milliseconds, and starts at the current time, so idle time without any
// noted input counts from program start.
std::atomic<IdleClock::rep> lastNotedInput{IdleClock::now().time_since_epoch().count()};

// False when there is no X display or it lacks the extension.
bool QueryServerIdle(unsigned long& milliseconds)
{
    auto* display = static_cast<Display*>(wxGetDisplay());
    if (!display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return false;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return false;
    const bool answered = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0;
    if (answered)
        milliseconds = info->idle;
    XFree(info);
    return answered;
}
}

unsigned long DesktopIdleTime::Milliseconds()
{
    unsigned long milliseconds = 0;
    return QueryServerIdle(milliseconds) ? milliseconds : SinceNotedInput();
}

void DesktopIdleTime::NoteInput()
{
    lastNotedInput = IdleClock::now().time_since_epoch().count();
}

unsigned long DesktopIdleTime::SinceNotedInput()
{
    const IdleClock::time_point noted{IdleClock::duration(lastNotedInput.load())};
    // The noted time is loaded before the clock is read, and a steady clock does not run
    // backwards, so the difference cannot turn negative and wrap in the cast.
    return static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(IdleClock::now() - noted).count());
}
