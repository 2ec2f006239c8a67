#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "ConsumerThread.h"
#include "WorkConsumer.h"
#include "WorkProducer.h"

// A pool of consumer threads over one first-in, first-out job queue. Jobs of one worker may
// run in parallel when it has more than one thread.
class WorkerBase : public WorkProducer, public WorkConsumer
{
public:
    ~WorkerBase() override;

    void EnqueueWork(WorkJob job) override;
    // Answers true when at least one consumer thread started.
    bool Start();
    // Drops the queued jobs and returns after every consumer thread has ended. Never call it
    // from one of the worker's own jobs.
    void Stop();

protected:
    explicit WorkerBase(int threadCount = 1);

    virtual void OnPreStart() {}
    // Drops the jobs queued so far without stopping anything; a dropped job is destroyed
    // outside the lock, so its captures may queue work.
    void DropQueuedWork();

    WorkJob DequeueWork() override;
    WorkJob WaitForWork(const std::atomic<bool>& stopRequested) override;

private:
    std::deque<WorkJob> jobs_;
    std::mutex queueLock_;
    std::condition_variable jobQueued_;
    int threadCount_;
    std::vector<std::unique_ptr<ConsumerThread>> threads_;
};
