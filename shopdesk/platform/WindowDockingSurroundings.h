#pragma once

#include "platform/DockingSurroundings.h"

#include <wx/timer.h>

class wxMoveEvent;
class wxTopLevelWindow;
struct _GdkScreen;

// The desktop's docking surroundings of one top-level window: wx's pointer, window-at-point
// and display calls, wx timers, and the window's own move events. Displays that come or go
// arrive from GDK's "monitors-changed" and are handed on through `SetDisplayChangedHandler`.
class WindowDockingSurroundings : public wxEvtHandler, public DockingSurroundings
{
public:
    explicit WindowDockingSurroundings(wxTopLevelWindow* window);
    ~WindowDockingSurroundings() override;

    void SetDisplayChangedHandler(std::function<void()> handler) { displayChanged_ = std::move(handler); }

    wxPoint PointerPosition() const override;
    bool PointerOnWindowItself() const override;
    bool IsForeground() const override;
    bool IsWindowShown() const override;
    wxRect WindowRect() const override;
    std::vector<wxRect> DisplayRects() const override;

    void MoveWindow(const wxPoint& topLeft) override;
    void ShowWindow() override;
    void KeepOnTop() override;
    void ResetCursor() override;

    void StartTimer(Timer timer, int milliseconds, bool oneShot) override;
    void StopTimer(Timer timer) override;
    bool IsTimerRunning(Timer timer) const override;

private:
    static void OnMonitorsChanged(_GdkScreen* screen, void* self);
    void OnTimerEvent(wxTimerEvent& event);
    void OnWindowMove(wxMoveEvent& event);
    wxTimer& TimerOf(Timer timer);

    wxTopLevelWindow* window_;
    wxTimer animationTimer_;
    wxTimer delayTimer_;
    wxTimer pollTimer_;
    // Where the last own moves put the window: the move events that follow them, possibly
    // much later and several at once, are not the user's.
    std::vector<wxPoint> ownMoveTargets_;
    std::function<void()> displayChanged_;
    unsigned long monitorsChangedId_ = 0;
};
