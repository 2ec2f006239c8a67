/*
 * Answers the docking code's questions from a live wx window and turns toolkit events back into
 * the base class's two callbacks. Each timer's id is its enum value, so one handler serves all
 * three. MoveWindow notes every target before moving, and OnWindowMove compares the window's
 * position with those notes to tell own moves from others. The window must outlive this object,
 * whose destructor still unbinds from it.
 */
#include "platform/WindowDockingSurroundings.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>

WindowDockingSurroundings::WindowDockingSurroundings(wxTopLevelWindow* window)
    : window_(window), animationTimer_(this, AnimationTimer), delayTimer_(this, DelayTimer), pollTimer_(this, PollTimer)
{
    Bind(wxEVT_TIMER, &WindowDockingSurroundings::OnTimerEvent, this);
    window_->Bind(wxEVT_MOVE, &WindowDockingSurroundings::OnWindowMove, this);
    if (GdkScreen* screen = gdk_screen_get_default())
        monitorsChangedId_ = g_signal_connect(screen, "monitors-changed", G_CALLBACK(&OnMonitorsChanged), this);
}

WindowDockingSurroundings::~WindowDockingSurroundings()
{
    // The signal holds a bare pointer to this object, so it must be disconnected before the object
    // goes; 0 means there was no screen to connect to.
    if (monitorsChangedId_ != 0)
        g_signal_handler_disconnect(gdk_screen_get_default(), monitorsChangedId_);
    window_->Unbind(wxEVT_MOVE, &WindowDockingSurroundings::OnWindowMove, this);
}

void WindowDockingSurroundings::OnMonitorsChanged(_GdkScreen*, void* self)
{
    auto* surroundings = static_cast<WindowDockingSurroundings*>(self);
    if (surroundings->displayChanged_)
        surroundings->displayChanged_();
}

wxPoint WindowDockingSurroundings::PointerPosition() const
{
    return wxGetMousePosition();
}

bool WindowDockingSurroundings::PointerOnWindowItself() const
{
    return wxFindWindowAtPoint(wxGetMousePosition()) == window_;
}

bool WindowDockingSurroundings::IsForeground() const
{
    return window_->IsActive();
}

bool WindowDockingSurroundings::IsWindowShown() const
{
    return window_->IsShown();
}

wxRect WindowDockingSurroundings::WindowRect() const
{
    return window_->GetScreenRect();
}

std::vector<wxRect> WindowDockingSurroundings::DisplayRects() const
{
    std::vector<wxRect> rects;
    for (unsigned int index = 0; index < wxDisplay::GetCount(); ++index)
    {
        const wxDisplay display(index);
        // The primary display need not be enumerated first, so it is put in front: if display 1 of
        // 0, 1, 2 is primary, the order becomes 1, 0, 2.
        if (display.IsPrimary())
            rects.insert(rects.begin(), display.GetGeometry());
        else
            rects.push_back(display.GetGeometry());
    }
    return rects;
}

void WindowDockingSurroundings::MoveWindow(const wxPoint& topLeft)
{
    // A slide makes a handful of moves; more pending ones than that mean the events were lost.
    constexpr std::size_t pendingLimit = 16;
    if (ownMoveTargets_.size() == pendingLimit)
        ownMoveTargets_.erase(ownMoveTargets_.begin());
    // Noted before the move, so that an event sent during Move already finds its target.
    ownMoveTargets_.push_back(topLeft);
    window_->Move(topLeft);
}

void WindowDockingSurroundings::ShowWindow()
{
    window_->Show();
}

void WindowDockingSurroundings::KeepOnTop()
{
    window_->SetWindowStyleFlag(window_->GetWindowStyleFlag() | wxSTAY_ON_TOP);
}

void WindowDockingSurroundings::ResetCursor()
{
    window_->SetCursor(wxNullCursor);
}

void WindowDockingSurroundings::StartTimer(Timer timer, int milliseconds, bool oneShot)
{
    TimerOf(timer).Start(milliseconds, oneShot ? wxTIMER_ONE_SHOT : wxTIMER_CONTINUOUS);
}

void WindowDockingSurroundings::StopTimer(Timer timer)
{
    TimerOf(timer).Stop();
}

bool WindowDockingSurroundings::IsTimerRunning(Timer timer) const
{
    // TimerOf returns a mutable reference and so is not const; the timer is only asked here.
    return const_cast<WindowDockingSurroundings*>(this)->TimerOf(timer).IsRunning();
}

wxTimer& WindowDockingSurroundings::TimerOf(Timer timer)
{
    switch (timer)
    {
    case AnimationTimer:
        return animationTimer_;
    case DelayTimer:
        return delayTimer_;
    default:
        return pollTimer_;
    }
}

void WindowDockingSurroundings::OnTimerEvent(wxTimerEvent& event)
{
    TimerFired(static_cast<Timer>(event.GetId()));
}

void WindowDockingSurroundings::OnWindowMove(wxMoveEvent& event)
{
    // Lets the window's other move handlers see the event too.
    event.Skip();
    const auto own = std::find(ownMoveTargets_.begin(), ownMoveTargets_.end(), window_->GetPosition());
    if (own != ownMoveTargets_.end())
    {
        // One event can stand for several moves, so a match also settles the earlier targets: with
        // A, B, C noted and the window at B, A and B go and C is still awaited.
        ownMoveTargets_.erase(ownMoveTargets_.begin(), own + 1);
        return;
    }
    // Something else moved the window, so the old targets must not hide a later move to the same
    // place.
    ownMoveTargets_.clear();
    MovedByOthers();
}
