/*
 * Starts one thread per upload and keeps its handle under a lock until JoinAll waits for it.
 */
#include "DumpUploadQueue.h"

#include <system_error>

DumpUploadQueue::DumpUploadQueue(Work work)
    : work_(std::move(work))
{
}

DumpUploadQueue::~DumpUploadQueue()
{
    JoinAll();
}

bool DumpUploadQueue::Start(const DumpUploadJob& job)
{
    std::lock_guard<std::mutex> guard(lock_);
    try
    {
        // The job is copied into the thread, because the caller's object may be gone before the
        // thread reads it.
        threads_.emplace_back([this, job] { work_(job); });
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}

void DumpUploadQueue::JoinAll()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Taken out under the lock but joined outside it, so a long upload does not block Start. A
        // second call finds the list empty.
        threads.swap(threads_);
    }
    for (std::thread& thread : threads)
        thread.join();
}
