#pragma once

#include <chrono>

struct _XDisplay;
union _XEvent;

// Asks a top-level window's toolkit, every few milliseconds, the window manager's ping
// (_NET_WM_PING), which GTK answers from its main loop, and keeps the longest wait for an
// answer: the longest time the program's UI thread did not come back to its event loop, as a
// merchant's clicks and key presses would have waited. Needs no window manager.
class UiPing
{
public:
    explicit UiPing(unsigned long window, std::chrono::milliseconds period = std::chrono::milliseconds(5));
    ~UiPing();
    UiPing(const UiPing&) = delete;
    UiPing& operator=(const UiPing&) = delete;

    // Pings for `duration` and answers the longest wait in milliseconds; a ping still
    // unanswered at the end has waited until then.
    double LongestStallFor(std::chrono::milliseconds duration);
    // When the longest wait of the last LongestStallFor began, in seconds after it started:
    // where to look in a profile of the program.
    double LongestStallBeganAfter() const { return longestBegan_; }
    // Pings once and waits for the answer; false when none came within the time-out.
    bool AnswerWithin(std::chrono::milliseconds timeout);

private:
    void Send(long serial);
    // The serial of the ping this event answers, or 0.
    long AnswerIn(const _XEvent& event) const;
    // Waits for the X connection to have something to read, at most until `until`.
    void WaitForInput(std::chrono::steady_clock::time_point until) const;

    _XDisplay* display_;
    unsigned long window_;
    std::chrono::milliseconds period_;
    unsigned long protocols_;
    unsigned long ping_;
    double longestBegan_ = 0;
};
