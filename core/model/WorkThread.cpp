/*
 * Runs a subclass's OnWorking in a loop on one std::thread. Start and Stop share the stop flag
 * with the loop, which reads it only between two OnWorking calls, so a stop waits for the current
 * call to return.
 */
#include "WorkThread.h"

#include <system_error>

#include <wx/log.h>

WorkThread::WorkThread() = default;

WorkThread::~WorkThread()
{
    if (thread_ && thread_->joinable())
    {
        stopRequested_ = true;
        if (thread_->get_id() == std::this_thread::get_id())
            thread_->detach();
        else
            thread_->join();
    }
}

bool WorkThread::Start()
{
    OnPreStart();
    // Cleared on each start, so that an object stopped earlier can run again.
    stopRequested_ = false;
    try
    {
        thread_ = std::make_unique<std::thread>([this] { Entry(); });
    }
    catch (const std::system_error&)
    {
        wxLogError("Could not create the worker thread!");
        thread_.reset();
        return false;
    }
    running_ = true;
    return true;
}

void WorkThread::Stop()
{
    // Raised before the subclass wakes its thread, so the woken loop cannot start another wait.
    stopRequested_ = true;
    OnPreStop();
    if (thread_)
    {
        // A thread that joins itself would deadlock, which std::thread reports by throwing, so it
        // is detached instead.
        if (thread_->get_id() == std::this_thread::get_id())
            thread_->detach();
        else if (thread_->joinable())
            thread_->join();
        thread_.reset();
    }
    running_ = false;
    OnStoped();
}

void WorkThread::Entry()
{
    while (!stopRequested_)
        OnWorking();
    running_ = false;
}
