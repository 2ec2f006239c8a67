/*
 * Turns an eventfd into a one-way event. Nothing here reads the counter back, so once set the
 * event stays set and later waits return at once.
 */
#include "ExitEvent.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace
{
void Signal(int event)
{
    const uint64_t one = 1;
    (void)::write(event, &one, sizeof(one));
}
}

ExitEvent::~ExitEvent()
{
    if (event_ >= 0)
        ::close(event_);
}

bool ExitEvent::Create()
{
    std::lock_guard<std::mutex> guard(lock_);
    event_ = ::eventfd(0, EFD_CLOEXEC);
    if (event_ >= 0 && setEarly_)
        Signal(event_);
    return event_ >= 0;
}

void ExitEvent::Set()
{
    std::lock_guard<std::mutex> guard(lock_);
    if (event_ >= 0)
        Signal(event_);
    else
        setEarly_ = true;
}

bool ExitEvent::Wait(std::chrono::milliseconds timeout) const
{
    int event;
    {
        // The lock covers just the read of the descriptor, so a blocked waiter does not hold up
        // Set().
        std::lock_guard<std::mutex> guard(lock_);
        event = event_;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        // Poll takes -1 as no limit; otherwise the rest is worked out anew each round, so that
        // interruptions do not lengthen the wait.
        int left = -1;
        if (timeout.count() >= 0)
            left = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
        struct pollfd wait = {event, POLLIN, 0};
        const int ready = ::poll(&wait, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}
