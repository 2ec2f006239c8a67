#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "DumpUploadJob.h"

// Runs every upload on a thread of its own, so that the server is never held up; the threads
// are joined before the program ends.
class DumpUploadQueue
{
public:
    using Work = std::function<void(const DumpUploadJob&)>;

    explicit DumpUploadQueue(Work work);
    ~DumpUploadQueue();
    DumpUploadQueue(const DumpUploadQueue&) = delete;
    DumpUploadQueue& operator=(const DumpUploadQueue&) = delete;

    // False when no thread could be started for the job.
    bool Start(const DumpUploadJob& job);
    void JoinAll();

private:
    Work work_;
    std::mutex lock_;
    std::vector<std::thread> threads_;
};
