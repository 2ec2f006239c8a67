#pragma once

#include <atomic>
#include <memory>
#include <thread>

// One joinable thread that calls OnWorking again and again until it is stopped. OnWorking
// must return within a bounded time (subclasses wait on their queues with a time-out) so a
// stop request is seen. Subclasses call Stop in their own destructor.
class WorkThread
{
public:
    WorkThread();
    virtual ~WorkThread();

    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    bool Start();
    // Returns after the thread has ended. Never call it from the thread itself.
    void Stop();
    bool IsRunning() const { return running_; }

protected:
    virtual void OnPreStart() {}
    // Subclasses wake their waiting thread here.
    virtual void OnPreStop() {}
    virtual void OnStoped() {}
    virtual void OnWorking() = 0;

    bool IsStopRequested() const { return stopRequested_; }

private:
    void Entry();

    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::unique_ptr<std::thread> thread_;
};
