#pragma once

#include <chrono>

#include <wx/event.h>

#include "delegates/NextLoopTurn.h"

// Work gathered from the engine's threads and handed to the UI thread in slices of a few
// milliseconds, so that a long backlog lets the merchant's input and the paints through between
// slices. A subclass keeps the waiting items under its own lock and hands over one at a time.
class SlicedHandOver : public wxEvtHandler
{
public:
    static constexpr std::chrono::milliseconds DefaultSlice{8};

    explicit SlicedHandOver(std::chrono::milliseconds slice);
    SlicedHandOver(const SlicedHandOver&) = delete;
    SlicedHandOver& operator=(const SlicedHandOver&) = delete;

    // UI thread: hands items over until the slice is used up; true when more wait.
    bool HandOverSlice();

protected:
    // Under the subclass's lock, after an item was queued: wakes the UI thread unless it is
    // awake already.
    void WakeUnlessAwake();
    // Under the subclass's lock, when no item waits: the next item wakes the UI thread again.
    void FallAsleep();
    // Hands the next waiting item over; false (after FallAsleep) when none waits.
    virtual bool HandOverNext() = 0;

private:
    void OnWake(wxThreadEvent& event);
    void HandOverAndContinue();

    std::chrono::milliseconds slice_;
    NextLoopTurn nextSlice_;
    bool awake_ = false;
};
