#pragma once

#include <functional>

using WorkJob = std::function<void()>;

// The side of a worker that other threads queue jobs on.
class WorkProducer
{
public:
    virtual ~WorkProducer() = default;
    virtual void EnqueueWork(WorkJob job) = 0;

    WorkProducer(const WorkProducer&) {}
    WorkProducer& operator=(const WorkProducer&) { return *this; }

protected:
    WorkProducer() = default;
};
