/*
 * Reads the running totals the kernel keeps for a process's main thread and subtracts two readings
 * to cover an interval.
 */
#include "UiThreadTimes.h"

#include <fstream>
#include <string>

UiThreadTimes UiThreadTimes::Of(pid_t program)
{
    std::ifstream schedstat("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/schedstat");
    double runningNs = 0;
    double waitingNs = 0;
    // Without a readable file both stay 0.
    schedstat >> runningNs >> waitingNs;
    return UiThreadTimes{runningNs / 1e6, waitingNs / 1e6};
}

UiThreadTimes UiThreadTimes::Since(const UiThreadTimes& earlier) const
{
    return UiThreadTimes{runningMs - earlier.runningMs, waitingMs - earlier.waitingMs};
}
