/*
 * Slides a window up behind a display's top edge and back, as a state machine driven by three
 * timers. The poll timer turns pointer crossings into enter and leave calls, which choose the next
 * state and start a one-shot delay; its expiry starts the repeating animation timer. Each
 * animation step reads the real window position again and moves it until it is hidden or fully
 * shown. The position tests share edge_, the top of the window's display, so it must be current
 * before they run. A move the slide did not order returns the window to AS_FREE.
 */
#include "mainbar/ShrinkWindowHelper.h"

#include "platform/WindowDockingSurroundings.h"

#include <algorithm>
#include <climits>

ShrinkWindowHelper::ShrinkWindowHelper(wxTopLevelWindow* window)
    : ShrinkWindowHelper(std::make_unique<WindowDockingSurroundings>(window))
{
    // The cast holds because the delegated constructor was given exactly this type on the line
    // above.
    static_cast<WindowDockingSurroundings&>(*surroundings_).SetDisplayChangedHandler([this] { OnDisplayChanged(); });
}

ShrinkWindowHelper::ShrinkWindowHelper(std::unique_ptr<DockingSurroundings> surroundings)
    : surroundings_(std::move(surroundings))
{
    surroundings_->SetListeners([this](DockingSurroundings::Timer timer) { OnTimer(timer); },
                                [this] { OnWindowMoved(); });
    // Children swallow the crossing events of their parent: the poll sees the pointer cross
    // the window's outline whatever lies under it.
    surroundings_->StartTimer(DockingSurroundings::PollTimer, PollInterval, false);
}

ShrinkWindowHelper::~ShrinkWindowHelper()
{
    for (auto timer : {DockingSurroundings::AnimationTimer, DockingSurroundings::DelayTimer,
                       DockingSurroundings::PollTimer})
        surroundings_->StopTimer(timer);
    // The listeners capture this, so they are detached before the helper's members go.
    surroundings_->SetListeners(nullptr, nullptr);
}

void ShrinkWindowHelper::OnTimer(DockingSurroundings::Timer timer)
{
    switch (timer)
    {
    case DockingSurroundings::DelayTimer:
        // The delay only postpones the slide; its direction was already set in state_ when the
        // delay began.
        surroundings_->StartTimer(DockingSurroundings::AnimationTimer, AnimationInterval, false);
        break;
    case DockingSurroundings::AnimationTimer:
        AnimationStep();
        break;
    case DockingSurroundings::PollTimer:
        OnPointerPoll();
        break;
    }
}

void ShrinkWindowHelper::OnPointerPoll()
{
    // Each handler acts only on a crossing it has not seen yet.
    OnMouseEnter();
    OnMouseLeave();
}

void ShrinkWindowHelper::AnimationStep()
{
    const wxRect rect = surroundings_->WindowRect();
    // A window manager may refuse a move (it keeps windows on the screen) or move the window
    // itself: the bar is where it really is, no longer docked.
    if (slideTarget_ && rect.GetTopLeft() != *slideTarget_)
    {
        OnWindowMoved();
        return;
    }
    if (state_ == AS_HIDING)
        HidingStep(rect);
    else if (state_ == AS_SHOWING || state_ == AS_RESTORING)
        ShowingStep(rect);
}

void ShrinkWindowHelper::HidingStep(const wxRect& rect)
{
    // A pointer that comes back during the slide turns it round. Being within the rectangle is not
    // enough, as another window may cover that spot.
    if (rect.Contains(surroundings_->PointerPosition()) && surroundings_->PointerOnWindowItself())
    {
        state_ = AS_SHOWING;
        RestartAnimation();
        return;
    }
    const int bottom = rect.GetBottom();
    // With edge_ 0 and a window 100 high at y = 0, the bottom row goes 99, 69, 39, 9. From 9 a
    // full step would pass the strip, so the last move is 9 - 0 - 2 = 7 pixels, to y = -97. The
    // bottom is then row 2, which leaves rows 0 to 2 visible.
    if (bottom - Step > edge_ + Strip)
    {
        SlideTo({rect.x, rect.y - Step});
        return;
    }
    SlideTo({rect.x, rect.y - (bottom - edge_ - Strip)});
    slideTarget_.reset();
    state_ = AS_HIDDEN;
    surroundings_->KeepOnTop();
    surroundings_->ResetCursor();
    surroundings_->StopTimer(DockingSurroundings::AnimationTimer);
    Tell(AS_HIDDEN);
}

void ShrinkWindowHelper::ShowingStep(const wxRect& rect)
{
    // From y = -97 with edge_ 0 the window goes to -67, -37 and -7; another full step would
    // overshoot, so it is set exactly on the edge.
    if (rect.y + Step < edge_)
    {
        SlideTo({rect.x, rect.y + Step});
        return;
    }
    SlideTo({rect.x, edge_});
    FinishShowing();
}

void ShrinkWindowHelper::FinishShowing()
{
    const bool pointerInside = PointerInside();
    // Only a slide started by the pointer is reversed here. One started by Restore stays down even
    // if the pointer is elsewhere.
    if (state_ == AS_SHOWING && !pointerInside)
    {
        // Came down for a pointer that has gone again: straight back up, without a delay.
        state_ = AS_HIDING;
        RestartAnimation();
        return;
    }
    slideTarget_.reset();
    const bool restoring = state_ == AS_RESTORING;
    state_ = restoring ? AS_RESTORED : AS_SHOWN;
    // Restore told the owner when its slide began, so AS_SHOWN is not sent a second time.
    if (!restoring)
    {
        surroundings_->KeepOnTop();
        Tell(AS_SHOWN);
    }
    surroundings_->ResetCursor();
    surroundings_->StopTimer(DockingSurroundings::AnimationTimer);
}

void ShrinkWindowHelper::OnMouseEnter()
{
    // inside_ makes this act once per entry, although the poll calls it every 100 ms.
    if (!surroundings_->IsWindowShown() || !PointerInside() || inside_)
        return;
    hovered_ = true;
    inside_ = true;
    if (state_ == AS_HIDING)
    {
        if (surroundings_->IsTimerRunning(DockingSurroundings::AnimationTimer))
            return;  // already sliding: the next step looks at the pointer
        // The window was still waiting out its delay and has not moved, so cancelling the timer is
        // enough.
        surroundings_->StopTimer(DockingSurroundings::DelayTimer);
        state_ = AS_SHOWN;
    }
    else if (state_ == AS_HIDDEN && OutOfSight(surroundings_->WindowRect()))
    {
        // If the pointer leaves again during this delay, the window still comes down, and
        // FinishShowing then sends it back up.
        state_ = AS_SHOWING;
        surroundings_->StartTimer(DockingSurroundings::DelayTimer, Delay, true);
    }
}

void ShrinkWindowHelper::OnMouseLeave()
{
    if (!surroundings_->IsWindowShown() || PointerInside() || !hovered_)
        return;
    hovered_ = false;
    if (!inside_)
        return;
    inside_ = false;
    // A free window becomes docked here: dragged to the edge, it starts hiding when the pointer
    // leaves it.
    if ((state_ == AS_SHOWN || state_ == AS_RESTORED || state_ == AS_FREE) && TouchesEdge(surroundings_->WindowRect()))
    {
        state_ = AS_HIDING;
        surroundings_->StartTimer(DockingSurroundings::DelayTimer, Delay, true);
    }
}

void ShrinkWindowHelper::OnKillFocus()
{
    if (state_ != AS_SHOWN && state_ != AS_RESTORED)
        return;
    // Focus lost while the pointer is over the window and the window is still in the foreground
    // does not hide it.
    if (PointerInside() && surroundings_->IsForeground())
        return;
    // Clearing this lets the next poll count a pointer that is still over the window as a new
    // entry.
    inside_ = false;
    state_ = AS_HIDING;
    RestartAnimation();
}

void ShrinkWindowHelper::OnWindowMoved()
{
    state_ = AS_FREE;
    slideTarget_.reset();
    surroundings_->StopTimer(DockingSurroundings::DelayTimer);
    surroundings_->StopTimer(DockingSurroundings::AnimationTimer);
    // A window that did not go where the slide sent it shows its buttons wherever it is.
    if (toldHidden_)
        Tell(AS_SHOWN);
    surroundings_->KeepOnTop();
    const wxRect rect = surroundings_->WindowRect();
    // The edge is refreshed first, because the test below pushes the window down to the top of the
    // display it is on now.
    UpdateEdge(rect.GetTopLeft(), {rect.x + rect.width, rect.y});
    if (rect.y < edge_)
        surroundings_->MoveWindow({rect.x, edge_});
}

void ShrinkWindowHelper::OnDisplayChanged()
{
    const wxRect rect = surroundings_->WindowRect();
    UpdateEdge(rect.GetTopLeft(), rect.GetTopRight());
    const std::vector<wxRect> displays = surroundings_->DisplayRects();
    const bool onDisplay = std::any_of(displays.begin(), displays.end(),
                                       [&rect](const wxRect& display) { return display.Contains(rect.GetTopLeft()); });
    if (onDisplay || displays.empty())
        return;
    // Centred on the primary display, never left of or above its origin.
    const wxRect& primary = displays.front();
    // The + 1 rounds an odd remainder up: 1920 - 301 = 1619 gives 810. A window larger than the
    // display is placed at 0.
    surroundings_->MoveWindow({std::max(0, (primary.width - rect.width + 1) / 2),
                               std::max(0, (primary.height - rect.height + 1) / 2)});
    Tell(AS_SHOWN);
}

void ShrinkWindowHelper::Restore()
{
    // A slide already on its way down is left alone, so repeated calls neither restart it nor tell
    // the owner again.
    if (OutOfSight(surroundings_->WindowRect()) && state_ != AS_SHOWING && state_ != AS_RESTORING)
    {
        state_ = AS_RESTORING;
        RestartAnimation();
        Tell(AS_SHOWN);
    }
    surroundings_->ShowWindow();
}

// Takes the highest top among the displays that hold either point. With tops at 0 and 200 and one
// corner on each, the edge is 0. A window slid out of sight may have both corners off the
// displays, so those its rectangle still meets are tried next. If none is found, the old edge
// stays.
void ShrinkWindowHelper::UpdateEdge(const wxPoint& first, const wxPoint& second)
{
    const std::vector<wxRect> displays = surroundings_->DisplayRects();
    int top = INT_MAX;
    for (const wxRect& display : displays)
        if (display.Contains(first) || display.Contains(second))
            top = std::min(top, display.y);
    if (top == INT_MAX)
    {
        const wxRect rect = surroundings_->WindowRect();
        for (const wxRect& display : displays)
            if (display.Intersects(rect))
                top = std::min(top, display.y);
    }
    if (top != INT_MAX)
        edge_ = top;
}

void ShrinkWindowHelper::Tell(ACTIVITY_STATE state)
{
    // Recorded before the handler runs and even when none is set, so OnWindowMoved can tell
    // whether a hidden report is still open.
    toldHidden_ = state == AS_HIDDEN;
    if (handler_)
        handler_(state);
}

void ShrinkWindowHelper::SlideTo(const wxPoint& topLeft)
{
    // The next animation step compares the real position with this target to notice a refused or
    // foreign move.
    slideTarget_ = topLeft;
    surroundings_->MoveWindow(topLeft);
}

void ShrinkWindowHelper::RestartAnimation()
{
    // A pending delay is dropped, so the slide starts with the next animation tick.
    surroundings_->StopTimer(DockingSurroundings::DelayTimer);
    surroundings_->StartTimer(DockingSurroundings::AnimationTimer, AnimationInterval, false);
}

bool ShrinkWindowHelper::PointerInside() const
{
    return surroundings_->WindowRect().Contains(surroundings_->PointerPosition());
}

bool ShrinkWindowHelper::OutOfSight(const wxRect& rect) const
{
    // In the hidden position the bottom row is exactly edge_ + Strip, so the comparison must
    // include equality.
    return rect.GetBottom() <= edge_ + Strip;
}

bool ShrinkWindowHelper::TouchesEdge(const wxRect& rect) const
{
    // A window showing only its strip passes this test too, so OnMouseLeave also checks the state.
    return rect.y <= edge_ && rect.GetBottom() > edge_;
}
