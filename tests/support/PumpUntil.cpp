/*
 * Polls a condition, turning the event loop before each look so that it sees events already
 * handled.
 */
#include "PumpUntil.h"

#include <wx/app.h>

#include "WaitUntil.h"

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return WaitUntil(
        [&] {
            wxTheApp->Yield(true);
            wxTheApp->ProcessPendingEvents();
            return condition();
        },
        timeout, WaitPace::Steady);
}
