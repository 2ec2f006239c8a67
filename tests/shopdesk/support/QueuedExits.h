#pragma once

#include <wx/eventfilter.h>

#include "bus/AppExitEvent.h"

// While it lives, takes every queued exit away from the application and counts it, so a case
// can see that the program would end without ending the test process.
struct QueuedExits : wxEventFilter
{
    QueuedExits() { wxEvtHandler::AddFilter(this); }
    ~QueuedExits() override { wxEvtHandler::RemoveFilter(this); }
    QueuedExits(const QueuedExits&) = delete;
    QueuedExits& operator=(const QueuedExits&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != APP_EXIT_EVENT)
            return Event_Skip;
        ++count;
        return Event_Processed;
    }

    int count = 0;
};
