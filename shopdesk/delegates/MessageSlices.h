#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

#include "Message.h"
#include "delegates/SlicedHandOver.h"

// Arriving messages, gathered from the engine's threads and handed to the UI thread in their
// order of arrival, in slices: a backlog of a thousand messages lets the merchant's input and
// the paints through between slices instead of holding the window until the last one.
class MessageSlices : public SlicedHandOver
{
public:
    using Handler = std::function<void(Message& message)>;

    explicit MessageSlices(Handler handler, std::chrono::milliseconds slice = DefaultSlice);

    // Any thread.
    void Add(const Message& message);

private:
    bool HandOverNext() override;
    // The next message, or false when none waits (the next Add wakes the UI thread again).
    bool TakeNext(Message& message);

    Handler handler_;
    std::mutex mutex_;
    std::deque<Message> waiting_;
};
