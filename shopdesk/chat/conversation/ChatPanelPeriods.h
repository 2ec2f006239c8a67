#pragma once

#include <chrono>
#include <functional>

#include <wx/datetime.h>

// The conversation panel's periods and clock; tests shorten the periods and set the clock.
struct ChatPanelPeriods
{
    std::chrono::milliseconds hint{3000};
    std::chrono::milliseconds tip{2000};
    std::chrono::milliseconds phraseTip{10};
    std::chrono::milliseconds upload{1000};
    // How long a typing notice of the buyer counts.
    std::chrono::seconds typing{10};
    std::function<wxDateTime()> now = [] { return wxDateTime::Now(); };
};
