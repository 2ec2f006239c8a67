#pragma once

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <functional>

// Runs the event loop until `condition` holds, at most 10 s: what a window shows, where the
// window manager put it and what the X server delivered arrive only through the loop.
inline bool YieldUntil(const std::function<bool()>& condition)
{
    wxStopWatch clock;
    while (!condition())
    {
        if (clock.Time() > 10000)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}
