/*
 * A counting semaphore on a mutex and a condition variable: waits take one from the count, Post
 * adds one and wakes one waiter.
 */
#include "Semaphore.h"

Semaphore::Semaphore(unsigned int initial, unsigned int maximum)
    : count_(initial), maximum_(maximum)
{
}

void Semaphore::Wait()
{
    std::unique_lock<std::mutex> lock(lock_);
    // The condition is tested again after each wakeup, so the unsigned count cannot drop below
    // zero.
    posted_.wait(lock, [this] { return count_ > 0; });
    --count_;
}

bool Semaphore::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(lock_);
    if (!posted_.wait_for(lock, timeout, [this] { return count_ > 0; }))
        return false;
    --count_;
    return true;
}

bool Semaphore::TryWait()
{
    std::lock_guard<std::mutex> lock(lock_);
    if (count_ == 0)
        return false;
    --count_;
    return true;
}

bool Semaphore::Post()
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        // A maximum of 0 means no limit; at the limit the count stays unchanged.
        if (maximum_ != 0 && count_ >= maximum_)
            return false;
        ++count_;
    }
    posted_.notify_one();
    return true;
}
