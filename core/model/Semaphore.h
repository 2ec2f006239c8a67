#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A counting semaphore on a standard mutex and condition variable. The engine's waits use it
// rather than wxSemaphore, whose mutex is destroyed through wxWidgets' own code: ThreadSanitizer
// cannot tell such an end from the ends of wxWidgets' internal mutexes (see scripts/tsan.supp),
// while a standard mutex's end is seen as the engine's own.
class Semaphore
{
public:
    // `maximum` 0: no maximum.
    explicit Semaphore(unsigned int initial = 0, unsigned int maximum = 0);

    void Wait();
    // False when the time ran out before a post.
    bool WaitFor(std::chrono::milliseconds timeout);
    // False, without waiting, when nothing was posted.
    bool TryWait();
    // False, with nothing posted, when the count is at its maximum.
    bool Post();

private:
    std::mutex lock_;
    std::condition_variable posted_;
    unsigned int count_;
    const unsigned int maximum_;
};
