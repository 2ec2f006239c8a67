#pragma once

#include <mutex>
#include <thread>

#include <wx/any.h>

#include "FileTransferStatus.h"
#include "WaitUntil.h"

// The answer of one file transfer, the thread it came on, and a wait for it: the transfer
// answers on a thread of the engine.
struct TransferOutcome
{
    std::mutex lock;
    bool done = false;
    int status = -1;
    wxAny first;
    wxAny second;
    std::thread::id thread;

    DownloadCallback Download()
    {
        return [this](DownloadStatus s, const wxAny& payload) { Set(s, payload, wxAny()); };
    }
    UploadCallback Upload()
    {
        return [this](UploadStatus s, const wxAny& a, const wxAny& b) { Set(s, a, b); };
    }
    bool Wait()
    {
        return WaitUntil([this] {
            std::lock_guard<std::mutex> guard(lock);
            return done;
        });
    }

private:
    void Set(int s, const wxAny& a, const wxAny& b)
    {
        std::lock_guard<std::mutex> guard(lock);
        status = s;
        first = a;
        second = b;
        thread = std::this_thread::get_id();
        done = true;
    }
};
