#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waits for a condition that another thread makes true, polling briefly; answers whether it
// came true before the time-out. Tests wait for what they expect, never blindly.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
