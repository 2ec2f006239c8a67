/*
 * Sorts samples for a median and reads the process's CPU clock.
 */
#include "BenchStatistics.h"

#include <algorithm>
#include <ctime>

double BenchStatistics::Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Four samples give index 2, the third smallest.
    return values.empty() ? 0 : values[values.size() / 2];
}

double BenchStatistics::ProcessCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}
