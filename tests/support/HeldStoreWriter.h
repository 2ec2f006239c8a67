#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "SqlDatabase.h"
#include "UserDatabaseWriter.h"

// Keeps the store's writer busy, as a burst does, until released; if nothing releases it within
// 20 s (something on the test's thread waits for it), it lets go by itself so the wait ends.
class HeldStoreWriter
{
public:
    HeldStoreWriter()
    {
        UserDatabaseWriter::Instance().Enqueue([held = held_.get_future().share()](SqlDatabase&) { held.wait(); });
        watchdog_ = std::thread([this, released = released_.get_future()] {
            if (released.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
                letGoByItself_ = true;
            held_.set_value();
        });
    }
    ~HeldStoreWriter() { Release(); }
    HeldStoreWriter(const HeldStoreWriter&) = delete;
    HeldStoreWriter& operator=(const HeldStoreWriter&) = delete;

    // Whether the writer was still held when the test released it.
    bool Release()
    {
        if (watchdog_.joinable())
        {
            released_.set_value();
            watchdog_.join();
        }
        return !letGoByItself_;
    }

private:
    std::promise<void> held_;
    std::promise<void> released_;
    std::atomic<bool> letGoByItself_{false};
    std::thread watchdog_;
};
