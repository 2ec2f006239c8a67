/*
 * Times a message client in two phases, first one message at a time and then a burst, that share
 * one running count of sends and arrivals; the figures are filled in only after the last wait
 * succeeds.
 */
#include "RoundTripMeasure.h"

#include "BenchStatistics.h"

#include <chrono>
#include <vector>

RoundTripMeasure::Result RoundTripMeasure::Run(int messages, const std::function<void(int)>& send,
                                               ArrivalCounter& arrivals)
{
    using Clock = std::chrono::steady_clock;
    Result result;
    std::vector<double> latencies;
    int sent = 0;
    for (int i = 0; i < messages / 4; ++i)
    {
        const auto start = Clock::now();
        send(sent);
        if (!arrivals.WaitFor(++sent))
            return result;
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Read after the paced phase, so its CPU time stays out.
    const double cpuStart = BenchStatistics::ProcessCpuMicroseconds();
    const auto start = Clock::now();
    // Indices run on: with 1000 messages, 0 to 249 went before, these are 250 to 1249.
    for (int i = 0; i < messages; ++i)
        send(sent + i);
    if (!arrivals.WaitFor(sent + messages))
        return result;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.perSecond = messages / seconds;
    result.medianMicroseconds = BenchStatistics::Median(latencies);
    result.cpuMicrosecondsPerMessage = (BenchStatistics::ProcessCpuMicroseconds() - cpuStart) / messages;
    return result;
}
