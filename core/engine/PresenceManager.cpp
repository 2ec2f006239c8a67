#include "PresenceManager.h"

#include "AckManager.h"
#include "JidParts.h"
#include "UserManager.h"
#include "XmppApp.h"

PresenceManager::PresenceManager(AckManager* ackManager, XmppApp* xmppApp, UserQuery userQuery,
                                 const PresenceSender::Waits& waits)
    : queue_(waits.popWait), sender_(xmppApp, &queue_, waits), xmppApp_(xmppApp), userQuery_(std::move(userQuery))
{
    ackManager->Register(AckManager::PresenceSenderKey, &sender_);
}

PresenceManager::~PresenceManager() = default;

void PresenceManager::Start()
{
    queue_.running = true;
    if (!sender_.IsRunning())
        sender_.Start();
}

void PresenceManager::Stop()
{
    // Closed first, so that no presence sent meanwhile waits in the queue for the next start.
    queue_.running = false;
    sender_.Stop();
    queue_.PopAll();
}

void PresenceManager::Send(const UserStatus& status)
{
    queue_.Push(status);
    sender_.OnQueued();
}

void PresenceManager::SendDirected(UserStatus& status)
{
    xmppApp_->SendDirectedPresence(status);
}

void PresenceManager::OnUserStatus(const UserStatus& status)
{
    UserManager* registry = UserManager::Instance();
    const std::shared_ptr<UserInfo> currentUser = registry->GetCurrentUser();
    if (!currentUser)
        return;
    // The registry knows people by bare JID; any resource of the user's own account is the
    // user's other device, not a contact.
    const wxString jid = JidParts::Split(status.GetJid()).GetBare();
    if (jid.empty() || jid.IsSameAs(JidParts::Split(currentUser->GetUserJid()).GetBare(), false))
        return;
    std::shared_ptr<UserInfo> user = registry->GetUser(jid);
    if (!user)
    {
        user = std::make_shared<UserInfo>(jid);
        registry->SetUser(jid, user);
        if (userQuery_)
            userQuery_(jid);
    }
    user->UpdateStatus(status);
    if (userStatusCallback_)
        userStatusCallback_(jid);
}
