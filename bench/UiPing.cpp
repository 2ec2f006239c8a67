/*
 * Measures how long a window's event loop leaves pings unanswered, over an X connection of its
 * own. Both measuring calls send with Send, then alternate between draining the X queue, where
 * AnswerIn picks out the answers, and sleeping in WaitForInput. Serials start at 1 because
 * AnswerIn uses 0 for events that answer nothing.
 */
#include "UiPing.h"

#include <X11/Xlib.h>
#include <sys/select.h>

#include <algorithm>
#include <map>
#include <stdexcept>

using Clock = std::chrono::steady_clock;

UiPing::UiPing(unsigned long window, std::chrono::milliseconds period)
    : display_(XOpenDisplay(nullptr)), window_(window), period_(period)
{
    if (!display_)
        throw std::runtime_error("no X display to ping on");
    protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    ping_ = XInternAtom(display_, "_NET_WM_PING", False);
    // The toolkit sends its answer to the root window.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

UiPing::~UiPing()
{
    XCloseDisplay(display_);
}

void UiPing::Send(long serial)
{
    // Zeroed, so the data words not set below go out as 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = protocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping_);
    event.xclient.data.l[1] = serial;
    event.xclient.data.l[2] = static_cast<long>(window_);
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(display_, window_, False, NoEventMask, &event);
    // XSendEvent only fills Xlib's output buffer; the flush sends the ping now, close to the time
    // noted for it.
    XFlush(display_);
}

long UiPing::AnswerIn(const XEvent& event) const
{
    // The answer comes back addressed to the root window, so the pinged window is recognised by
    // data.l[2], not by xclient.window.
    if (event.type != ClientMessage || event.xclient.message_type != protocols_ ||
        static_cast<unsigned long>(event.xclient.data.l[0]) != ping_ ||
        static_cast<unsigned long>(event.xclient.data.l[2]) != window_)
        return 0;
    return event.xclient.data.l[1];
}

double UiPing::LongestStallFor(std::chrono::milliseconds duration)
{
    const auto start = Clock::now();
    const auto end = start + duration;
    // Send times by serial. Pings pile up during a stall: at a 5 ms period, 100 ms without answers
    // leaves about 20 here, and the oldest gives the longest wait.
    std::map<long, Clock::time_point> waiting;
    long serial = 0;
    auto nextPing = start;
    Clock::duration longest{};
    longestBegan_ = 0;
    const auto keepIfLongest = [&](Clock::time_point sent, Clock::time_point answered) {
        if (answered - sent <= longest)
            return;
        longest = answered - sent;
        longestBegan_ = std::chrono::duration<double>(sent - start).count();
    };
    for (auto now = start; now < end; now = Clock::now())
    {
        if (now >= nextPing)
        {
            Send(++serial);
            waiting[serial] = now;
            // Steps from the planned time, not from now, so the schedule does not drift; after a
            // late pass the overdue pings follow one per pass, without sleeping.
            nextPing += period_;
        }
        while (XPending(display_))
        {
            XEvent event;
            XNextEvent(display_, &event);
            const auto answered = waiting.find(AnswerIn(event));
            if (answered == waiting.end())
                continue;
            keepIfLongest(answered->second, Clock::now());
            waiting.erase(answered);
        }
        WaitForInput(std::min(nextPing, end));
    }
    for (const auto& [unused, sent] : waiting)
        keepIfLongest(sent, end);
    return std::chrono::duration<double, std::milli>(longest).count();
}

bool UiPing::AnswerWithin(std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    const long serial = 1;
    Send(serial);
    while (Clock::now() < end)
    {
        while (XPending(display_))
        {
            XEvent event;
            XNextEvent(display_, &event);
            if (AnswerIn(event) == serial)
                return true;
        }
        WaitForInput(end);
    }
    return false;
}

void UiPing::WaitForInput(Clock::time_point until) const
{
    const auto pause = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
    const int fd = ConnectionNumber(display_);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    const long long micros = std::max<long long>(pause.count(), 0);
    // tv_usec must stay below a million: 1,250,000 microseconds become 1 s and 250,000 us. A time
    // already past was raised to 0, which makes select a mere poll.
    timeval wait{static_cast<time_t>(micros / 1000000), static_cast<suseconds_t>(micros % 1000000)};
    select(fd + 1, &readable, nullptr, nullptr, &wait);
}
