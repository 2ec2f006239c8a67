#include "ConsumerThread.h"

#include <exception>
#include <system_error>

#include "EncryptedLogger.h"
#include "WorkConsumer.h"

namespace
{
const EncryptedLogger& ConsumerThreadLog()
{
    static const EncryptedLogger consumerThreadLog("ConsumerThread");
    return consumerThreadLog;
}
}

ConsumerThread::ConsumerThread(WorkConsumer* consumer)
    : consumer_(consumer)
{
}

ConsumerThread::~ConsumerThread()
{
    if (thread_.joinable())
    {
        RequestStop();
        if (IsCurrentThread())
            thread_.detach();
        else
            thread_.join();
    }
}

bool ConsumerThread::Start()
{
    try
    {
        thread_ = std::thread([this] { Entry(); });
    }
    catch (const std::system_error&)
    {
        ConsumerThreadLog().Warn("Failed to start worker thread.");
        return false;
    }
    ConsumerThreadLog().Info(wxString::Format("Worker thread started, id=%lu.",
                                static_cast<unsigned long>(thread_.native_handle())));
    return true;
}

void ConsumerThread::RequestStop()
{
    stopRequested_ = true;
}

void ConsumerThread::Join()
{
    if (!thread_.joinable())
        return;
    if (IsCurrentThread())
    {
        // A job stopping its own pool cannot wait for itself; the loop ends after the job.
        ConsumerThreadLog().Error("A worker thread was asked to wait for itself.");
        thread_.detach();
        return;
    }
    thread_.join();
}

bool ConsumerThread::IsCurrentThread() const
{
    return thread_.get_id() == std::this_thread::get_id();
}

void ConsumerThread::Entry()
{
    while (!stopRequested_)
        RunOneJob();
}

void ConsumerThread::RunOneJob()
{
    try
    {
        WorkJob job = consumer_->WaitForWork(stopRequested_);
        if (job)
            job();
    }
    catch (const std::exception& e)
    {
        ConsumerThreadLog().Warn(wxString("Caught exception: ") + wxString::FromUTF8(e.what()));
    }
    catch (...)
    {
        ConsumerThreadLog().Warn("Caught unknown exception.");
    }
}
