#include "IQManager.h"

#include "AckManager.h"
#include "XmlElement.h"
#include "XmppApp.h"

IQManager::IQManager(XmppApp* xmppApp, AckManager* ackManager, const IqNoticeSender::Waits& waits)
    : xmppApp_(xmppApp), queue_(waits.popWait), sender_(xmppApp, &queue_, waits)
{
    ackManager->Register(AckManager::IqNoticeSenderKey, &sender_);
}

IQManager::~IQManager() = default;

void IQManager::Send(IQNotice& notice)
{
    queue_.Push(notice);
}

void IQManager::Start()
{
    queue_.running = true;
    if (!sender_.IsRunning())
        sender_.Start();
}

void IQManager::Stop()
{
    // Closed first, so that no notice sent meanwhile waits in the queue for the next login.
    queue_.running = false;
    sender_.Stop();
    queue_.PopAll();
    std::lock_guard<std::mutex> lock(lastAckedLock_);
    lastAckedUid_.clear();
}

void IQManager::OnIqNotice(IQNotice& notice)
{
    const wxString uid = notice.GetUid();
    if (!uid.empty())
    {
        // The id is the sender's choice: written through the XML writer, it cannot add
        // markup of its own to the stream.
        XmlElement ack("ack");
        ack.SetAttr("id", uid.utf8_string());
        xmppApp_->SendRaw(wxString::FromUTF8(ack.Str()));
        if (IsRepeat(uid))
            return;
    }
    if (notice.GetType().empty() || !notice.GetData())
        return;
    if (callback_)
        callback_(notice);
}

bool IQManager::IsRepeat(const wxString& uid)
{
    std::lock_guard<std::mutex> lock(lastAckedLock_);
    if (uid == lastAckedUid_)
        return true;
    lastAckedUid_ = uid;
    return false;
}
