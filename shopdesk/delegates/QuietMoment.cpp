/*
 * Listens to the application's idle events from `Queue` until the step runs, with a one-shot timer
 * that lifts the owner's condition.
 */
#include "delegates/QuietMoment.h"

#include <wx/app.h>

QuietMoment::QuietMoment(std::function<bool()> ready, std::function<void()> step)
    : ready_(std::move(ready)), step_(std::move(step)), patience_(this)
{
    Bind(wxEVT_TIMER, &QuietMoment::OnPatienceSpent, this);
}

QuietMoment::~QuietMoment()
{
    StopWaiting();
}

void QuietMoment::Queue(std::chrono::milliseconds patience)
{
    if (queued_ || !wxTheApp)
        return;
    queued_ = true;
    patienceSpent_ = false;
    wxTheApp->Bind(wxEVT_IDLE, &QuietMoment::OnIdle, this);
    patience_.StartOnce(static_cast<int>(patience.count()));
    // Without this, a loop that is already idle might send no idle event.
    wxWakeUpIdle();
}

void QuietMoment::OnIdle(wxIdleEvent& event)
{
    // Lets the other idle handlers see the event.
    event.Skip();
    // Spent patience replaces only the condition; pending events still hold the step back.
    if (wxTheApp->HasPendingEvents() || !(patienceSpent_ || ready_()))
        return;
    // Comes first, so that the step may queue itself again.
    StopWaiting();
    step_();
}

// The timer's own event is followed by idle processing, which then runs the step.
void QuietMoment::OnPatienceSpent(wxTimerEvent&)
{
    patienceSpent_ = true;
}

void QuietMoment::StopWaiting()
{
    patience_.Stop();
    if (!queued_)
        return;
    queued_ = false;
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_IDLE, &QuietMoment::OnIdle, this);
}
