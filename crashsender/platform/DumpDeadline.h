#pragma once

#include <chrono>

// How long one dump may take. A client that makes the server wait (tasks that never stop,
// files that are slow to read) gets a dump without the parts that came too late, and the
// server goes on serving the others.
class DumpDeadline
{
public:
    explicit DumpDeadline(std::chrono::milliseconds bound)
        : end_(std::chrono::steady_clock::now() + bound)
    {
    }

    bool Passed() const { return std::chrono::steady_clock::now() >= end_; }

private:
    std::chrono::steady_clock::time_point end_;
};
