#include "IqNoticeSender.h"

#include "EncryptedLogger.h"
#include "XmppApp.h"

namespace
{
const EncryptedLogger& IqNoticeSenderLog()
{
    static const EncryptedLogger log("IqNoticeSender");
    return log;
}
}

IqNoticeSender::IqNoticeSender(XmppApp* xmppApp, SenderQueue<IQNotice>* queue, const Waits& waits)
    : xmppApp_(xmppApp), queue_(queue), waits_(waits)
{
}

IqNoticeSender::~IqNoticeSender()
{
    Stop();
}

void IqNoticeSender::OnAck(wxString id)
{
    ackWaiter_.OnAck(id);
}

void IqNoticeSender::OnPreStart()
{
    state_ = Idle;
    ackWaiter_.Reset();
}

void IqNoticeSender::OnPreStop()
{
    // Both of the thread's waits end at once: the queue's and the ack's.
    queue_->Post();
    ackWaiter_.Wake();
}

void IqNoticeSender::OnStoped()
{
    // A notice in flight when the thread stops is dropped.
    state_ = Idle;
}

void IqNoticeSender::OnWorking()
{
    if (state_ == Idle)
        TakeNextNotice();
    else if (failures_ >= SendLimit)
        GiveUpCurrentNotice();
    else
        SendCurrentNotice();
}

void IqNoticeSender::TakeNextNotice()
{
    // The queue's own wait is the idle wait: a notice is taken the moment it is queued.
    const std::shared_ptr<IQNotice> notice = queue_->Pop();
    if (!notice)
        return;
    currentNotice_ = *notice;
    failures_ = 0;
    state_ = Sending;
}

void IqNoticeSender::SendCurrentNotice()
{
    currentNotice_.SetUid(ackWaiter_.NextId());
    xmppApp_->SendIqNotice(currentNotice_);
    switch (ackWaiter_.WaitFor(waits_.ackWait))
    {
    case AckWaiter::Acked:
        state_ = Idle;
        break;
    case AckWaiter::TimedOut:
        ++failures_;
        break;
    case AckWaiter::Woken:
        // Only a stop wakes this sender; the loop ends before another send.
        break;
    }
}

void IqNoticeSender::GiveUpCurrentNotice()
{
    failures_ = 0;
    state_ = Idle;
    ackWaiter_.WaitFor(waits_.idleSleep);
    IqNoticeSenderLog().Info("Retry 3 times,Recieve IqNotice Ack Fail!");
}
