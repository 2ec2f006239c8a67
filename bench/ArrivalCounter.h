#pragma once

#include <condition_variable>
#include <mutex>

// Counts messages coming back to a benchmark's client on the client's own thread and lets
// the driver wait for a number of them.
class ArrivalCounter
{
public:
    void Add();
    // False when they have not all come within a minute: a lost message ends the run instead
    // of hanging it.
    bool WaitFor(int count);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};
