#pragma once

#include "ArrivalCounter.h"

#include <functional>

// The measurement the messaging benchmarks share: a quarter of the messages one at a time for
// the round trip, then all of them pipelined for the throughput and the CPU time.
class RoundTripMeasure
{
public:
    struct Result
    {
        double perSecond = 0;
        double medianMicroseconds = 0;
        double cpuMicrosecondsPerMessage = 0;
    };

    // `send(i)` hands message i to the client, whose answers count in `arrivals`. All zero when
    // an answer did not come.
    static Result Run(int messages, const std::function<void(int)>& send, ArrivalCounter& arrivals);
};
