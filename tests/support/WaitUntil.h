#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

// How long a wait rests between two looks at its condition.
enum class WaitPace
{
    // 2 ms, or as long as the last look took when that was longer: a look that starts a helper
    // program or asks another process (xdotool, xwininfo, the test platform's control listener)
    // cost about 40 ms of processor time on the test machine, and looks 2 ms apart kept a whole
    // processor busy for as long as the wait lasted; this way at most half of one.
    ByLook,
    // Always 2 ms: the look itself runs the UI thread's event loop, which must keep turning.
    Steady,
};

// Waits for a condition that another thread or process makes true; answers whether it came
// true before the time-out. Tests wait for what they expect, never blindly.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10), WaitPace pace = WaitPace::ByLook)
{
    const std::chrono::steady_clock::duration shortestPause = std::chrono::milliseconds(2);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        const auto lookStart = std::chrono::steady_clock::now();
        if (condition())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        const auto pause = pace == WaitPace::ByLook ? std::max(shortestPause, now - lookStart) : shortestPause;
        // The last look comes at the deadline at the latest, as before.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    }
}
