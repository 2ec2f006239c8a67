#pragma once

#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

// Turns the event loop, and only that, until `condition` holds; answers whether it held within
// the time-out. Events queued from elsewhere are handed on by the loop's own turns only.
inline bool YieldUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    wxStopWatch clock;
    while (!condition())
    {
        if (clock.Time() > timeout.count())
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}
