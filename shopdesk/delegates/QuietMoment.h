#pragma once

#include <chrono>
#include <functional>

#include <wx/event.h>
#include <wx/timer.h>

// A step run on the UI thread in wx's idle processing with nothing queued (no message, no answer,
// no step of CallAfter waiting) once its owner's condition holds: work the merchant does not
// wait for goes where it holds up nothing. A condition that never comes true is waited for no
// longer than the patience the step was queued with.
class QuietMoment : public wxEvtHandler
{
public:
    QuietMoment(std::function<bool()> ready, std::function<void()> step);
    ~QuietMoment() override;
    QuietMoment(const QuietMoment&) = delete;
    QuietMoment& operator=(const QuietMoment&) = delete;

    // Once, however often it is queued before it runs.
    void Queue(std::chrono::milliseconds patience);
    bool IsQueued() const { return queued_; }

private:
    void OnIdle(wxIdleEvent& event);
    void OnPatienceSpent(wxTimerEvent& event);
    void StopWaiting();

    std::function<bool()> ready_;
    std::function<void()> step_;
    wxTimer patience_;
    bool queued_ = false;
    bool patienceSpent_ = false;
};
