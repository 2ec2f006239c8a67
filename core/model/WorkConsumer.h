#pragma once

#include <atomic>

#include "WorkProducer.h"

class ConsumerThread;

// The side of a worker that its consumer threads take jobs from.
class WorkConsumer
{
public:
    virtual ~WorkConsumer() = default;

    WorkConsumer(const WorkConsumer&) {}
    WorkConsumer& operator=(const WorkConsumer&) { return *this; }

protected:
    WorkConsumer() = default;

    // Answers the oldest job, or an empty one when none is queued.
    virtual WorkJob DequeueWork() = 0;
    // Sleeps until a job is queued or the thread is asked to end; idle threads must not spin.
    virtual WorkJob WaitForWork(const std::atomic<bool>& stopRequested) = 0;

    friend class ConsumerThread;
};
