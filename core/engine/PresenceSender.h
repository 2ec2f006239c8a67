#pragma once

#include <chrono>

#include "AckWaiter.h"
#include "IAckNotice.h"
#include "SenderQueue.h"
#include "UserStatus.h"
#include "WorkThread.h"

class XmppApp;

// Broadcasts the user's presence and sends it again, with a new id, until the server
// acknowledges it. Only the newest state matters: a presence queued meanwhile replaces the
// one waiting for its ack and goes out at once, so one lost ack cannot hold back later
// changes.
class PresenceSender : public WorkThread, public IAckNotice
{
public:
    struct Waits
    {
        // How long one send waits for its ack before it is sent again.
        std::chrono::milliseconds ackWait{5000};
        // The pause after an empty wait on the queue.
        std::chrono::milliseconds idleSleep{1000};
        // The queue's wait for a presence.
        std::chrono::milliseconds popWait{SenderQueue<UserStatus>::DefaultPopWait};
    };

    PresenceSender(XmppApp* xmppApp, SenderQueue<UserStatus>* queue, const Waits& waits);
    ~PresenceSender() override;

    void OnAck(wxString id) override;
    // A presence was queued: it replaces the one waiting for its ack.
    void OnQueued() { ackWaiter_.Wake(); }

protected:
    void OnPreStart() override;
    void OnPreStop() override;
    void OnStoped() override;
    void OnWorking() override;

private:
    enum State
    {
        Idle = 0,
        ToSend = 1,
        WaitingForAck = 2,
    };

    void TakeNextPresence();
    void SendCurrentPresence();
    void WaitForAck();
    // Moves the newest queued presence into the current one; false when none was queued.
    bool TakeNewestQueued();

    XmppApp* xmppApp_;
    SenderQueue<UserStatus>* queue_;
    const Waits waits_;
    UserStatus currentPresence_;
    AckWaiter ackWaiter_{'0'};
    AckWaiter::Clock::time_point resendTime_;
    State state_ = Idle;
};
