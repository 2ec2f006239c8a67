/*
 * Each worker pass either dispatches one queued request or waits for the dispatched one to finish.
 * The completion puts a failed request back in the queue or hands it to the finished callback,
 * then posts done_ so that the worker goes on. The lock guards the callback and the wake flag,
 * while busy_ belongs to the worker alone.
 */
#include "MessagePuller.h"

#include "IMsg.h"
#include "IMsgResult.h"

const char* const MessagePuller::PullTimesParam = "messagepulltimes";

MessagePuller::MessagePuller(int tryLimit, Dispatch dispatch)
    : tryLimit_(tryLimit)
    , dispatch_(std::move(dispatch))
{
}

MessagePuller::~MessagePuller()
{
    Stop();
}

void MessagePuller::SetHttpMsgCallback(FinishedCallback callback)
{
    std::lock_guard<std::mutex> lock(lock_);
    finishedCallback_ = std::move(callback);
}

void MessagePuller::Post(IMsg* request)
{
    if (request == nullptr)
        return;
    // Kept on the request for the puller and the requester; never sent to the server.
    request->AddParam(PullTimesParam, "0", false);
    Enqueue(request);
}

void MessagePuller::Enqueue(IMsg* request)
{
    if (!queue_.running)
    {
        delete request;
        return;
    }
    queue_.Push(request);
    std::lock_guard<std::mutex> lock(lock_);
    woken_ = true;
    wake_.notify_all();
}

void MessagePuller::OnPreStart()
{
    queue_.running = true;
}

void MessagePuller::OnPreStop()
{
    for (IMsg* request : queue_.PopAll())
        delete request;
    // Wakes the thread wherever it waits: for a finished request, for the queue, or idle.
    done_.Post();
    queue_.Post();
    std::lock_guard<std::mutex> lock(lock_);
    woken_ = true;
    wake_.notify_all();
}

void MessagePuller::OnWorking()
{
    if (busy_)
    {
        done_.Wait();
        busy_ = false;
        return;
    }
    RunNext();
}

void MessagePuller::RunNext()
{
    const std::shared_ptr<IMsg*> request = queue_.Pop();
    if (!request)
    {
        SleepWhileIdle();
        return;
    }
    // A post left over from a stop must not end the wait for this request.
    done_.TryWait();
    busy_ = true;
    dispatch_(*request, [this](IMsg* finished) { OnPullFinished(finished); });
}

void MessagePuller::OnPullFinished(IMsg* request)
{
    IMsgResult* reply = request->GetMsgResult();
    if (reply == nullptr)
        delete request;
    else
    {
        long tries = 0;
        request->GetParam(PullTimesParam).ToLong(&tries);
        // With a limit of 3, a request that keeps failing goes out at counts 0, 1, 2 and 3, four
        // times in all, then reaches the callback still failed.
        if (!reply->IsHttpOk() && tries < tryLimit_ && !reply->EndedTheLogin())
        {
            request->ReplaceParam(PullTimesParam, wxString::Format("%ld", tries + 1), false);
            Enqueue(request);
        }
        else if (const FinishedCallback callback = GetFinishedCallback())
            callback(request);
        else
            delete request;
    }
    // Posted last, so that the next request is not dispatched before the callback has returned.
    done_.Post();
}

MessagePuller::FinishedCallback MessagePuller::GetFinishedCallback()
{
    std::lock_guard<std::mutex> lock(lock_);
    // Returned as a copy, so that the callback runs without the lock, which Enqueue takes if the
    // callback posts another pull.
    return finishedCallback_;
}

void MessagePuller::SleepWhileIdle()
{
    std::unique_lock<std::mutex> lock(lock_);
    // The flag keeps a wake that came between the empty Pop and this wait; without it the worker
    // would sleep the full idleSleep.
    wake_.wait_for(lock, waits_.idleSleep, [this] { return woken_; });
    woken_ = false;
}
