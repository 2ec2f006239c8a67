/*
 * Queues copies of messages under a mutex; the base class wakes the UI thread, which takes them
 * one by one.
 */
#include "delegates/MessageSlices.h"

MessageSlices::MessageSlices(Handler handler, std::chrono::milliseconds slice)
    : SlicedHandOver(slice), handler_(std::move(handler))
{
}

void MessageSlices::Add(const Message& message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(message);
    WakeUnlessAwake();
}

bool MessageSlices::TakeNext(Message& message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.empty())
    {
        // Done under the lock `Add` takes; otherwise a message added just after the empty check
        // would wake nobody.
        FallAsleep();
        return false;
    }
    message = waiting_.front();
    waiting_.pop_front();
    return true;
}

bool MessageSlices::HandOverNext()
{
    Message message{Message::Received};
    if (!TakeNext(message))
        return false;
    // Runs without the lock, so a slow handler does not block `Add`.
    handler_(message);
    return true;
}
