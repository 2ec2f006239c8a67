#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/SoundPlayer.h"

struct ca_context;

// Plays through libcanberra on a thread of its own, so a slow sound server never holds up
// the window that asked.
class CanberraSoundPlayer : public SoundPlayer
{
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    void Play(const wxString& path) override;
    // Starts the file on the calling thread and answers libcanberra's code: 0 when it plays.
    int PlayNow(const wxString& path);

private:
    void Run();

    ca_context* context_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> pending_;
    bool stopping_ = false;
    std::thread thread_;
};
