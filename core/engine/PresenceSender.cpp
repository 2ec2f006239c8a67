/*
 * Runs a three-state loop on the worker thread: take a presence from the queue, send it, wait for
 * its ack. An ack leads back to the queue, a timeout to another send, and a newer presence
 * replaces the current one from inside the wait.
 */
#include "PresenceSender.h"

#include "XmppApp.h"

PresenceSender::PresenceSender(XmppApp* xmppApp, SenderQueue<UserStatus>* queue, const Waits& waits)
    : xmppApp_(xmppApp), queue_(queue), waits_(waits)
{
}

PresenceSender::~PresenceSender()
{
    // Stopped here because the thread runs this class's overrides and uses its members, which are
    // gone once the base destructor runs.
    Stop();
}

void PresenceSender::OnAck(wxString id)
{
    ackWaiter_.OnAck(id);
}

void PresenceSender::OnPreStart()
{
    state_ = Idle;
    ackWaiter_.Reset();
}

void PresenceSender::OnPreStop()
{
    // The thread may be waiting on the queue or on the ack, so both are woken.
    queue_->Post();
    ackWaiter_.Wake();
}

void PresenceSender::OnStoped()
{
    // A presence in flight when the thread stops is dropped.
    state_ = Idle;
}

void PresenceSender::OnWorking()
{
    switch (state_)
    {
    case Idle:
        TakeNextPresence();
        break;
    case ToSend:
        SendCurrentPresence();
        break;
    case WaitingForAck:
        WaitForAck();
        break;
    }
}

void PresenceSender::TakeNextPresence()
{
    const std::shared_ptr<UserStatus> presence = queue_->Pop();
    if (!presence)
    {
        ackWaiter_.WaitFor(waits_.idleSleep);
        return;
    }
    currentPresence_ = *presence;
    // With A, B and C queued, A was popped and C now replaces it; B is never sent.
    TakeNewestQueued();
    state_ = ToSend;
}

void PresenceSender::SendCurrentPresence()
{
    currentPresence_.SetId(ackWaiter_.NextId());
    xmppApp_->SendPresence(currentPresence_);
    // A fixed deadline: returning to the wait after an empty wake-up does not extend it.
    resendTime_ = AckWaiter::Clock::now() + waits_.ackWait;
    state_ = WaitingForAck;
}

void PresenceSender::WaitForAck()
{
    switch (ackWaiter_.WaitUntil(resendTime_))
    {
    case AckWaiter::Acked:
        state_ = Idle;
        break;
    case AckWaiter::TimedOut:
        state_ = ToSend;
        break;
    case AckWaiter::Woken:
        // A stop, or a newer presence; a wake-up with nothing queued keeps waiting.
        if (TakeNewestQueued())
            state_ = ToSend;
        break;
    }
}

bool PresenceSender::TakeNewestQueued()
{
    std::vector<UserStatus> queued = queue_->PopAll();
    if (queued.empty())
        return false;
    currentPresence_ = queued.back();
    return true;
}
