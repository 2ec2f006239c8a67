/*
 * Queues reply callbacks under the mutex and runs them outside it, in the order they came.
 */
#include "ReplyGate.h"

#include <utility>

void ReplyGate::Open()
{
    std::vector<std::function<void()>> released;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        // Emptying held_ here means a second Open sends nothing twice.
        released.swap(held_);
    }
    for (const auto& send : released)
        send();
}

void ReplyGate::Pass(std::function<void()> send)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_)
        {
            held_.push_back(std::move(send));
            return;
        }
    }
    send();
}
