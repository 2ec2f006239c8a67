/*
 * WaitFor compares with a running total that is never reset, so arrivals before the call count
 * too.
 */
#include "ArrivalCounter.h"

#include <chrono>

void ArrivalCounter::Add()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
}

bool ArrivalCounter::WaitFor(int count)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return count_ >= count; });
}
