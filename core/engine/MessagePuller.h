#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>


#include "SenderQueue.h"
#include "Semaphore.h"
#include "WorkThread.h"

class IMsg;

// Runs the GUI program's requests for missed messages one at a time and retries a failed one
// up to the try limit; each request comes back through the finished-pull callback, which
// owns it from then on. The request's unsent parameter "messagepulltimes" counts the tries.
class MessagePuller : public WorkThread
{
public:
    using FinishedCallback = std::function<void(IMsg* request)>;
    // Sends a request and hands it back, exactly once, to the completion.
    using Dispatch = std::function<void(IMsg* request, std::function<void(IMsg*)> completion)>;

    struct Waits
    {
        // The pause after finding the queue empty; a posted request ends it early.
        std::chrono::milliseconds idleSleep{1000};
    };

    static const char* const PullTimesParam;

    MessagePuller(int tryLimit, Dispatch dispatch);
    ~MessagePuller() override;

    void SetHttpMsgCallback(FinishedCallback callback);
    // Only while the thread is not running.
    void SetWaits(const Waits& waits) { waits_ = waits; }
    const Waits& GetWaits() const { return waits_; }

    // Taken from the first Start on; a request the queue does not take is freed.
    void Post(IMsg* request);

protected:
    void OnPreStart() override;
    void OnPreStop() override;
    void OnWorking() override;

private:
    void RunNext();
    void OnPullFinished(IMsg* request);
    FinishedCallback GetFinishedCallback();
    void Enqueue(IMsg* request);
    void SleepWhileIdle();

    int tryLimit_;
    Dispatch dispatch_;
    Waits waits_;
    SenderQueue<IMsg*> queue_;
    bool busy_ = false;
    Semaphore done_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool woken_ = false;
    FinishedCallback finishedCallback_;
};
