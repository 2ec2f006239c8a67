#pragma once

#include <chrono>
#include <mutex>

// The event the crash server's main thread waits on (an eventfd); setting it twice is harmless.
// A set that comes before the event exists is kept and takes effect on creation.
class ExitEvent
{
public:
    ExitEvent() = default;
    ~ExitEvent();
    ExitEvent(const ExitEvent&) = delete;
    ExitEvent& operator=(const ExitEvent&) = delete;

    bool Create();
    void Set();
    // Answers whether the event was set within the time; a negative time waits for ever.
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex lock_;
    int event_ = -1;
    bool setEarly_ = false;
};
