#pragma once

#include <atomic>
#include <thread>

class WorkConsumer;

// One thread of a worker pool. Joinable, so that stopping the pool can wait for it.
class ConsumerThread
{
public:
    explicit ConsumerThread(WorkConsumer* consumer);
    ~ConsumerThread();

    ConsumerThread(const ConsumerThread&) = delete;
    ConsumerThread& operator=(const ConsumerThread&) = delete;

    bool Start();
    // Asks the loop to end after its current job; the owner wakes it and then calls Join.
    void RequestStop();
    void Join();
    bool IsCurrentThread() const;

private:
    void Entry();
    void RunOneJob();

    WorkConsumer* consumer_;
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
};
