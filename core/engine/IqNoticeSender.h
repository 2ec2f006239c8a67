#pragma once

#include <chrono>

#include "AckWaiter.h"
#include "IAckNotice.h"
#include "IQNotice.h"
#include "SenderQueue.h"
#include "WorkThread.h"

class XmppApp;

// Sends the client's own notices one at a time and waits for the server's ack of each; a
// notice that is not acknowledged is sent again with a new id, and given up after the last
// of its sends.
class IqNoticeSender : public WorkThread, public IAckNotice
{
public:
    struct Waits
    {
        // How long one send waits for its ack.
        std::chrono::milliseconds ackWait{5000};
        // The pause after giving up a notice.
        std::chrono::milliseconds idleSleep{1000};
        // The queue's wait for a notice.
        std::chrono::milliseconds popWait{SenderQueue<IQNotice>::DefaultPopWait};
    };

    // Sends of one notice before it is given up.
    static constexpr int SendLimit = 4;

    IqNoticeSender(XmppApp* xmppApp, SenderQueue<IQNotice>* queue, const Waits& waits);
    ~IqNoticeSender() override;

    void OnAck(wxString id) override;

protected:
    void OnPreStart() override;
    void OnPreStop() override;
    void OnStoped() override;
    void OnWorking() override;

private:
    enum State
    {
        Idle = 0,
        Sending = 1,
    };

    void TakeNextNotice();
    void SendCurrentNotice();
    void GiveUpCurrentNotice();

    XmppApp* xmppApp_;
    SenderQueue<IQNotice>* queue_;
    const Waits waits_;
    IQNotice currentNotice_;
    AckWaiter ackWaiter_{'2'};
    State state_ = Idle;
    int failures_ = 0;
};
