#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <vector>

// Everything the edge docking of a window reads from and does to the desktop: the pointer,
// the window's place, the displays and its timers. The desktop's own version works on a real
// window; tests give fixed geometry and fire the timers themselves.
class DockingSurroundings
{
public:
    enum Timer { AnimationTimer, DelayTimer, PollTimer };

    virtual ~DockingSurroundings() = default;

    // Called with the timer that fired; also with `PollTimer`, and with nothing else, for the
    // pointer poll. `moved` is told of every move of the window that `MoveWindow` did not make.
    void SetListeners(std::function<void(Timer)> fired, std::function<void()> moved)
    {
        timerFired_ = std::move(fired);
        movedByOthers_ = std::move(moved);
    }

    virtual wxPoint PointerPosition() const = 0;
    // True when the window found under the pointer is the docked window itself, not a child.
    virtual bool PointerOnWindowItself() const = 0;
    virtual bool IsForeground() const = 0;
    virtual bool IsWindowShown() const = 0;
    virtual wxRect WindowRect() const = 0;
    // Whole display rectangles; the first is the primary display.
    virtual std::vector<wxRect> DisplayRects() const = 0;

    virtual void MoveWindow(const wxPoint& topLeft) = 0;
    virtual void ShowWindow() = 0;
    virtual void KeepOnTop() = 0;
    virtual void ResetCursor() = 0;

    virtual void StartTimer(Timer timer, int milliseconds, bool oneShot) = 0;
    virtual void StopTimer(Timer timer) = 0;
    virtual bool IsTimerRunning(Timer timer) const = 0;

protected:
    void TimerFired(Timer timer)
    {
        if (timerFired_)
            timerFired_(timer);
    }
    void MovedByOthers()
    {
        if (movedByOthers_)
            movedByOthers_();
    }

private:
    std::function<void(Timer)> timerFired_;
    std::function<void()> movedByOthers_;
};
