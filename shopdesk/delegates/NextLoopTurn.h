#pragma once

#include <deque>
#include <functional>

#include <wx/event.h>

// A step run on the UI thread in a later turn of the main loop, in a turn where no input and no
// drawing wait, and with no other such step in the same turn. wx offers none of it: CallAfter
// runs a step queued from a step it runs in the same turn, stringing heavy steps into one freeze,
// and its timers fire at the priority of the toolkit's events, of which GTK takes one per turn:
// with a timer due in every turn, an answer the window manager waited for sat behind every event
// queued before it, one heavy step each.
class NextLoopTurn : public wxEvtHandler
{
public:
    explicit NextLoopTurn(std::function<void()> step);
    ~NextLoopTurn() override;
    NextLoopTurn(const NextLoopTurn&) = delete;
    NextLoopTurn& operator=(const NextLoopTurn&) = delete;

    // Once, however often it is queued before it runs; the step may queue it again. Steps run
    // in the order they were queued.
    void Queue();
    bool IsQueued() const { return queued_; }

private:
    static std::deque<NextLoopTurn*>& Waiting();
    static void ArmSource();
    static int OnSource(void* unused);
    void OnTurn(wxThreadEvent& event);

    std::function<void()> step_;
    bool queued_ = false;
    // The GLib sources that run the waiting steps, one per turn; zero while none waits.
    static unsigned source_;
    static unsigned deadline_;
};
