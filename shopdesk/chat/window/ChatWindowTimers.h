#pragma once

#include <functional>

#include <wx/timer.h>

#include "chat/window/ChatDialogPeriods.h"

// The chat window's timers: the input tip's hiding and the shake (timers of the window's
// layout), the rows' typing animation, the views' animation and the served-count report. All
// of them report to the window, which hands each tick here; each goes to the part that owns
// its work.
class ChatWindowTimers
{
public:
    struct Handlers
    {
        std::function<void()> hideTip;
        std::function<void(wxTimer& shake)> shake;
        std::function<void(wxTimer& typing)> animateRows;
        // Answers whether a view still shows something moving.
        std::function<bool()> animateViews;
        std::function<void()> reportServed;
    };

    // `periods` is read on every start: tests shorten it after the window is built.
    ChatWindowTimers(wxEvtHandler& window, wxTimer& tip, wxTimer& shake, const ChatDialogPeriods& periods,
                     Handlers handlers);

    void OnTick(const wxTimer& timer);

    void StartTipHiding();
    // Peers typing: their rows animate until nobody types.
    void StartTypingAnimation();
    bool IsTypingAnimationRunning() const { return rowAnimation_.IsRunning(); }
    // The views tick only while something they show moves: an idle window must not wake the
    // loop, and each wake costs the toolkit a walk over every window. A view that paints
    // something moving asks for the ticks again.
    void StartViewAnimation();
    void StartServedReports();
    bool AnyRunning() const;
    void StopAll();

private:
    void AnimateViews();

    wxTimer& tip_;
    wxTimer& shake_;
    const ChatDialogPeriods& periods_;
    Handlers handlers_;
    wxTimer rowAnimation_;
    wxTimer viewAnimation_;
    wxTimer servedCount_;
};
