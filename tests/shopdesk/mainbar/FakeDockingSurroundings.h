#pragma once

#include <algorithm>
#include <climits>

#include "platform/DockingSurroundings.h"

#include <map>
#include <vector>

// A desktop in numbers: the test places the pointer, the window and the displays, and fires
// the timers the docking started.
class FakeDockingSurroundings : public DockingSurroundings
{
public:
    struct Desk
    {
        wxPoint pointer{600, 400};
        bool pointerOnWindowItself = true;
        bool foreground = false;
        bool shown = true;
        wxRect window{100, 0, 318, 100};
        std::vector<wxRect> displays{wxRect(0, 0, 1280, 800)};
        std::map<Timer, bool> running;
        std::vector<wxPoint> moves;
        int keptOnTop = 0;
        int shows = 0;
        // A window manager that keeps windows from going higher than this.
        int highestTop = INT_MIN;
    };

    explicit FakeDockingSurroundings(Desk& desk) : desk_(desk) {}

    wxPoint PointerPosition() const override { return desk_.pointer; }
    bool PointerOnWindowItself() const override { return desk_.pointerOnWindowItself; }
    bool IsForeground() const override { return desk_.foreground; }
    bool IsWindowShown() const override { return desk_.shown; }
    wxRect WindowRect() const override { return desk_.window; }
    std::vector<wxRect> DisplayRects() const override { return desk_.displays; }

    void MoveWindow(const wxPoint& topLeft) override
    {
        desk_.window.SetPosition({topLeft.x, std::max(topLeft.y, desk_.highestTop)});
        desk_.moves.push_back(topLeft);
    }
    void ShowWindow() override { ++desk_.shows; }
    void KeepOnTop() override { ++desk_.keptOnTop; }
    void ResetCursor() override {}

    void StartTimer(Timer timer, int, bool) override { desk_.running[timer] = true; }
    void StopTimer(Timer timer) override { desk_.running[timer] = false; }
    bool IsTimerRunning(Timer timer) const override
    {
        const auto found = desk_.running.find(timer);
        return found != desk_.running.end() && found->second;
    }

    // Fires `timer` when it runs; a one-shot delay stops itself as a real one does.
    bool Fire(Timer timer)
    {
        if (!IsTimerRunning(timer))
            return false;
        if (timer == DelayTimer)
            desk_.running[timer] = false;
        TimerFired(timer);
        return true;
    }
    void UserMoved(const wxPoint& topLeft)
    {
        desk_.window.SetPosition(topLeft);
        MovedByOthers();
    }

private:
    Desk& desk_;
};
