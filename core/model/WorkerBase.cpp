#include "WorkerBase.h"

WorkerBase::WorkerBase(int threadCount)
    : threadCount_(threadCount)
{
}

WorkerBase::~WorkerBase() = default;

void WorkerBase::EnqueueWork(WorkJob job)
{
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        jobs_.push_back(std::move(job));
    }
    jobQueued_.notify_one();
}

bool WorkerBase::Start()
{
    OnPreStart();
    for (int i = 0; i < threadCount_; ++i)
    {
        auto thread = std::make_unique<ConsumerThread>(this);
        if (thread->Start())
            threads_.push_back(std::move(thread));
    }
    return !threads_.empty();
}

void WorkerBase::Stop()
{
    std::deque<WorkJob> dropped;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        dropped.swap(jobs_);
        for (auto& thread : threads_)
            thread->RequestStop();
    }
    jobQueued_.notify_all();
    for (auto& thread : threads_)
        thread->Join();
    threads_.clear();
    // What the running jobs queued while they ended goes too: no job of the stopped session
    // waits for the next Start, or for the owner's destruction at exit.
    DropQueuedWork();
    // The dropped jobs are destroyed here, outside the lock: their captures may queue work.
}

void WorkerBase::DropQueuedWork()
{
    std::deque<WorkJob> dropped;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        dropped.swap(jobs_);
    }
}

WorkJob WorkerBase::DequeueWork()
{
    std::lock_guard<std::mutex> lock(queueLock_);
    if (jobs_.empty())
        return WorkJob();
    WorkJob job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

WorkJob WorkerBase::WaitForWork(const std::atomic<bool>& stopRequested)
{
    std::unique_lock<std::mutex> lock(queueLock_);
    jobQueued_.wait(lock, [&] { return stopRequested || !jobs_.empty(); });
    if (stopRequested || jobs_.empty())
        return WorkJob();
    WorkJob job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}
