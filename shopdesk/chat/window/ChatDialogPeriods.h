#pragma once

#include <chrono>

// The chat window's timer periods; tests shorten them.
struct ChatDialogPeriods
{
    std::chrono::milliseconds inputTip{2000};
    std::chrono::milliseconds rowAnimation{100};
    std::chrono::milliseconds viewAnimation{10};
    std::chrono::milliseconds servedCount{300000};
};
