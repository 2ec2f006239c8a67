#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// A locked first-in, first-out queue with a counting semaphore, from which one WorkThread
// takes its items with a bounded wait. Items are accepted only while `running` is true.
template <typename T>
class SenderQueue
{
public:
    static constexpr std::chrono::milliseconds DefaultPopWait{1000};

    explicit SenderQueue(std::chrono::milliseconds popWait = DefaultPopWait)
        : popWait_(popWait)
    {
    }
    virtual ~SenderQueue() = default;

    // Set by the owner when it starts the consuming thread, cleared when it stops it.
    std::atomic<bool> running{false};

    void Push(T item)
    {
        if (!running)
            return;
        {
            std::lock_guard<std::mutex> lock(lock_);
            items_.push_back(std::move(item));
            ++posts_;
        }
        posted_.notify_one();
    }

    // Waits for a post at most the pop wait, then answers the oldest item or null.
    std::shared_ptr<T> Pop()
    {
        std::unique_lock<std::mutex> lock(lock_);
        posted_.wait_for(lock, popWait_, [this] { return posts_ > 0; });
        if (posts_ > 0)
            --posts_;
        if (items_.empty())
            return nullptr;
        auto item = std::make_shared<T>(std::move(items_.front()));
        items_.pop_front();
        return item;
    }

    std::vector<T> PopAll()
    {
        std::lock_guard<std::mutex> lock(lock_);
        std::vector<T> all(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
        items_.clear();
        return all;
    }

    // Wakes a waiting Pop once without an item; owners call it when they stop.
    void Post()
    {
        {
            std::lock_guard<std::mutex> lock(lock_);
            ++posts_;
        }
        posted_.notify_one();
    }

    std::chrono::milliseconds GetPopWait() const { return popWait_; }

private:
    std::deque<T> items_;
    std::mutex lock_;
    std::condition_variable posted_;
    size_t posts_ = 0;
    std::chrono::milliseconds popWait_;
};
