#include "platform/CanberraSoundPlayer.h"

#include <canberra.h>

#include "EncryptedLogger.h"

namespace
{
const uint32_t CanberraSoundId = 1;
}

CanberraSoundPlayer::CanberraSoundPlayer()
{
    if (ca_context_create(&context_) != CA_SUCCESS)
        context_ = nullptr;
    thread_ = std::thread([this] { Run(); });
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // The sound stops, but the context stays: libcanberra plays on threads of its own that its
    // destroy does not wait for, and it unloads the backend under a thread still finishing, which
    // crashed the process (the program's player goes only at exit, with a sound maybe playing).
    if (context_)
        ca_context_cancel(context_, CanberraSoundId);
}

void CanberraSoundPlayer::Play(const wxString& path)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = path.utf8_string();
    }
    wake_.notify_one();
}

int CanberraSoundPlayer::PlayNow(const wxString& path)
{
    if (!context_)
        return CA_ERROR_NOTAVAILABLE;
    ca_context_cancel(context_, CanberraSoundId);
    return ca_context_play(context_, CanberraSoundId, CA_PROP_MEDIA_FILENAME, path.utf8_str().data(), nullptr);
}

void CanberraSoundPlayer::Run()
{
    static const EncryptedLogger logger("CanberraSoundPlayer");
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;)
    {
        wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
        if (stopping_)
            return;
        const std::string path = std::move(*pending_);
        pending_.reset();
        lock.unlock();
        const int result = PlayNow(wxString::FromUTF8(path));
        if (result != CA_SUCCESS)
            logger.Info(wxString::Format("sound not played: %d", result));
        lock.lock();
    }
}
