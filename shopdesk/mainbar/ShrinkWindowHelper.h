#pragma once

#include "mainbar/ActivityState.h"
#include "platform/DockingSurroundings.h"

#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <optional>

class wxTopLevelWindow;

// Docks a top-level window at the top edge of a display: when the pointer leaves a window that
// touches the edge it slides up until a strip of three pixel rows shows, and it slides back
// when the pointer reaches the strip or the owner shows the window. The helper only moves the
// window, keeps it on top and shows it; it never hides or destroys it.
class ShrinkWindowHelper
{
public:
    using StateHandler = std::function<void(ACTIVITY_STATE)>;

    static constexpr int Step = 30;
    static constexpr int Strip = 2;
    static constexpr int AnimationInterval = 10;
    static constexpr int Delay = 100;
    static constexpr int PollInterval = 100;

    // Docks `window` with the desktop's surroundings.
    explicit ShrinkWindowHelper(wxTopLevelWindow* window);
    explicit ShrinkWindowHelper(std::unique_ptr<DockingSurroundings> surroundings);
    ~ShrinkWindowHelper();

    ShrinkWindowHelper(const ShrinkWindowHelper&) = delete;
    ShrinkWindowHelper& operator=(const ShrinkWindowHelper&) = delete;

    // Told `AS_HIDDEN` when the window went out of sight and `AS_SHOWN` when it is back.
    void SetActivityStateHandler(StateHandler handler) { handler_ = std::move(handler); }

    void OnMouseEnter();
    void OnMouseLeave();
    void OnKillFocus();
    // The user moved the window: it is no longer docked, and may not pass a display's top.
    void OnWindowMoved();
    void OnDisplayChanged();
    // The owner shows the window: a window out of sight slides back in.
    void Restore();

    ACTIVITY_STATE GetState() const { return state_; }
    int GetEdge() const { return edge_; }
    bool IsPointerInside() const { return inside_; }

private:
    void OnTimer(DockingSurroundings::Timer timer);
    void OnPointerPoll();
    void AnimationStep();
    void HidingStep(const wxRect& rect);
    void ShowingStep(const wxRect& rect);
    void FinishShowing();
    void UpdateEdge(const wxPoint& first, const wxPoint& second);
    void Tell(ACTIVITY_STATE state);
    void RestartAnimation();
    void SlideTo(const wxPoint& topLeft);

    bool PointerInside() const;
    bool OutOfSight(const wxRect& rect) const;
    bool TouchesEdge(const wxRect& rect) const;

    std::unique_ptr<DockingSurroundings> surroundings_;
    bool hovered_ = false;
    ACTIVITY_STATE state_ = AS_FREE;
    int edge_ = 0;
    bool inside_ = false;
    StateHandler handler_;
    // Where the last step of the running slide put the window.
    std::optional<wxPoint> slideTarget_;
    // The handler was last told `AS_HIDDEN`: the owner shows its strip.
    bool toldHidden_ = false;
};
