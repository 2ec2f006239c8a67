/*
 * Polls the condition between rounds of event handling, so a state already reached returns before
 * any events run.
 */
#include "gallery/GalleryLoop.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

bool GalleryLoop::RunUntil(const std::function<bool()>& condition)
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
