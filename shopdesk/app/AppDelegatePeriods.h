#pragma once

#include <chrono>

// The waits of the logged-in period; tests shorten them.
struct AppDelegatePeriods
{
    std::chrono::milliseconds awayCheck{3000};
    std::chrono::milliseconds presenceResend{300000};
    // How long the reconnect tip stays after the connection came back.
    std::chrono::milliseconds reconnectTipHide{3000};
    // One more dot of the reconnect tip's animation.
    std::chrono::milliseconds reconnectTipDots{1000};
};
