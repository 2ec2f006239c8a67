#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Holds back the replies given with it until the test opens it, so a case decides when an
// answer arrives (after it looked at what the program shows meanwhile, or never before the
// client's own time-out) instead of guessing a delay.
class ReplyGate
{
public:
    // Sends the replies held so far; later ones pass at once.
    void Open();
    // Sends the reply now when the gate is open, else when it opens.
    void Pass(std::function<void()> send);

private:
    std::mutex mutex_;
    bool open_ = false;
    std::vector<std::function<void()>> held_;
};
