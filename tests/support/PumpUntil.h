#pragma once

#include <chrono>
#include <functional>

// Runs the UI thread's event loop until `condition` holds; answers whether it held within the
// time-out. What a window shows, where the window manager put it, what the X server delivered,
// answers queued from other threads and timers all arrive only through the loop, so a case
// waits for them here instead of sleeping.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
