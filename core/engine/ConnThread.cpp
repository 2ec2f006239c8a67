#include "ConnThread.h"

#include "EncryptedLogger.h"

namespace
{
const EncryptedLogger connThreadLogger("ConnThread");
}

const char* const ConnThread::NetworkFailureText = "网络环境导致无法登录，请稍后尝试";

ConnThread::ConnThread(SenderQueue<ConnConfig>* queue, Attempt attempt)
    : queue_(queue)
    , attempt_(std::move(attempt))
{
}

ConnThread::~ConnThread()
{
    Stop();
}

void ConnThread::OnPreStart()
{
    waitSemaphore_.TryWait();
    resultSemaphore_.TryWait();
    step_ = TakeNextEntry;
}

void ConnThread::OnPreStop()
{
    // The thread is joined before the session is logged out, so nothing else would end its
    // waits: wake it here. The queue is woken only now that the stop is requested: woken
    // earlier, the loop could take the wake-up and start a whole new wait for an entry.
    waitSemaphore_.Post();
    resultSemaphore_.Post();
    queue_->Post();
}

void ConnThread::OnWorking()
{
    if (step_ == TakeNextEntry)
        StartNextAttempt();
    else
        JudgeAttempt();
}

void ConnThread::StartNextAttempt()
{
    // The queue's own wait is the idle wait: an entry is taken the moment it is queued.
    const std::shared_ptr<ConnConfig> entry = queue_->Pop();
    if (IsStopRequested() || !entry)
        return;
    // Only a report about this attempt may end the wait for its outcome.
    Drain(resultSemaphore_);
    const bool started = attempt_(*entry);
    connThreadLogger.Info(wxString::Format("Xmpp Login! Ret:%d", started ? 1 : 0));
    if (!started && failCallback_)
        failCallback_(wxString::FromUTF8(NetworkFailureText));
    // The back-off lies between starting an attempt and judging it; an outcome reported
    // meanwhile stays posted and ends the next wait at once.
    if (entry->wait > 0)
        waitSemaphore_.WaitFor(waits_.backOffSecond * entry->wait);
    if (started)
        step_ = WaitForOutcome;
}

void ConnThread::JudgeAttempt()
{
    const bool reported = resultSemaphore_.WaitFor(waits_.loginTimeout);
    step_ = TakeNextEntry;
    if (reported || IsStopRequested())
        return;
    connThreadLogger.Info("Xmpp Login timerout!");
    if (failCallback_)
        failCallback_(wxString::FromUTF8(NetworkFailureText));
}

void ConnThread::Drain(Semaphore& semaphore)
{
    while (semaphore.TryWait())
    {
    }
}
