/*
 * Starts and stops the chat window's timers and passes each tick to its callback. Two timers are
 * borrowed and three are members; OnTick() tells them apart by address and ignores an unknown one.
 * The view animation stops once its callback reports nothing moving, while the shake and row
 * callbacks receive their timer and can stop it themselves.
 */
#include "chat/window/ChatWindowTimers.h"

#include <initializer_list>

ChatWindowTimers::ChatWindowTimers(wxEvtHandler& window, wxTimer& tip, wxTimer& shake,
                                   const ChatDialogPeriods& periods, Handlers handlers)
    : tip_(tip), shake_(shake), periods_(periods), handlers_(std::move(handlers))
{
    // The borrowed timers keep the owner they already have.
    for (wxTimer* timer : {&rowAnimation_, &viewAnimation_, &servedCount_})
        timer->SetOwner(&window);
}

void ChatWindowTimers::OnTick(const wxTimer& timer)
{
    if (&timer == &tip_)
        handlers_.hideTip();
    else if (&timer == &shake_)
        handlers_.shake(shake_);
    else if (&timer == &rowAnimation_)
        handlers_.animateRows(rowAnimation_);
    else if (&timer == &viewAnimation_)
        AnimateViews();
    else if (&timer == &servedCount_)
        handlers_.reportServed();
}

void ChatWindowTimers::AnimateViews()
{
    if (!handlers_.animateViews())
        viewAnimation_.Stop();
}

void ChatWindowTimers::StartTipHiding()
{
    // Starting a running timer restarts it, so a new tip gets its full period.
    tip_.StartOnce(static_cast<int>(periods_.inputTip.count()));
}

void ChatWindowTimers::StartTypingAnimation()
{
    // Restarting would begin the period anew, so frequent calls could keep putting off the tick.
    if (!rowAnimation_.IsRunning())
        rowAnimation_.Start(static_cast<int>(periods_.rowAnimation.count()));
}

void ChatWindowTimers::StartViewAnimation()
{
    if (!viewAnimation_.IsRunning())
        viewAnimation_.Start(static_cast<int>(periods_.viewAnimation.count()));
}

void ChatWindowTimers::StartServedReports()
{
    // Without a running check, a second call begins the period again.
    servedCount_.Start(static_cast<int>(periods_.servedCount.count()));
}

bool ChatWindowTimers::AnyRunning() const
{
    for (const wxTimer* timer : std::initializer_list<const wxTimer*>{&tip_, &shake_, &rowAnimation_,
                                                                       &viewAnimation_, &servedCount_})
        if (timer->IsRunning())
            return true;
    return false;
}

void ChatWindowTimers::StopAll()
{
    for (wxTimer* timer : {&tip_, &shake_, &rowAnimation_, &viewAnimation_, &servedCount_})
        timer->Stop();
}
