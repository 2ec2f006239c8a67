#pragma once

#include <functional>
#include <mutex>

#include "IQNotice.h"
#include "IqNoticeSender.h"
#include "SenderQueue.h"

class AckManager;
class XmppApp;

// The road of server notices through the engine. Received notices are acknowledged to the
// server, an immediate repeat is dropped, and the rest go to the GUI program; the client's
// own notices are queued for the notice sender, which waits for the server's ack.
class IQManager
{
public:
    using IqNoticeCallback = std::function<void(IQNotice& notice)>;

    // Registers the sender for the notice acks. The owner binds the bridge's notice callback
    // to OnIqNotice.
    IQManager(XmppApp* xmppApp, AckManager* ackManager, const IqNoticeSender::Waits& waits = IqNoticeSender::Waits());
    virtual ~IQManager();

    void SetCallback(IqNoticeCallback callback) { callback_ = std::move(callback); }
    // Dropped unless the manager runs (from the login until Stop).
    void Send(IQNotice& notice);
    // The login opens the queue and starts the sender.
    void Start();
    // Stops the sender and drops the queued notices. The next login's server counts its notice
    // ids afresh: the last id of this session is no repeat there.
    void Stop();

    // The bridge's notice callback; XMPP thread.
    void OnIqNotice(IQNotice& notice);

private:
    bool IsRepeat(const wxString& uid);

    XmppApp* xmppApp_;
    SenderQueue<IQNotice> queue_;
    IqNoticeSender sender_;
    IqNoticeCallback callback_;
    // Read by the XMPP thread, forgotten by the logout's.
    std::mutex lastAckedLock_;
    wxString lastAckedUid_;
};
