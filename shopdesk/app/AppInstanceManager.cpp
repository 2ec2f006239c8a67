/*
 * Pairs a lock with a listening socket, both named after the seller, so that a second start can
 * find the process already logged in for that seller. CheckInstance probes the lock and, when
 * another process holds it, passes the link over that process's socket. RegisterInstance takes the
 * lock first and serves the socket second. Both then stay in members until Drop, the next
 * registration or the destructor gives them up.
 */
#include "app/AppInstanceManager.h"

#include <wx/msgdlg.h>

#include "CloseOnExec.h"
#include "EncryptedLogger.h"
#include "app/AppClient.h"
#include "app/AppConnection.h"
#include "app/AppServer.h"
#include "app/ProtocolLink.h"
#include "platform/InstanceChannel.h"
#include "platform/InstanceLock.h"

// Both ends must use this topic: AppServer refuses a connection that names another.
const char* const AppInstanceManager::Topic = "SellerInstance_onlyone";
const char* const AppInstanceManager::NamePrefix = "MainAppSeller-";

namespace
{
const EncryptedLogger& InstanceLogger()
{
    static const EncryptedLogger logger("AppInstanceManager");
    return logger;
}

void ShowBusyBox()
{
    wxMessageBox(wxString::FromUTF8("客户端忙，请完成客户端当前操作！"), wxMessageBoxCaptionStr, wxOK | wxCENTRE);
}
}

AppInstanceManager::AppInstanceManager() : busyNotice_(&ShowBusyBox)
{
}

AppInstanceManager::~AppInstanceManager()
{
    Drop();
}

wxString AppInstanceManager::InstanceName(const wxString& sellerId)
{
    // Seller id 7 gives "MainAppSeller-7", and both the lock and the socket's service name are
    // derived from it.
    return NamePrefix + sellerId;
}

AppInstanceManager::Start AppInstanceManager::CheckInstance(const wxString& argument)
{
    // Only a link that may be acted on is looked at: its seller id becomes a file name.
    if (argument.empty() || !ProtocolLink::IsAccepted(argument))
        return Start::RunHere;
    const wxString name = InstanceName(ProtocolLink::GetUrlParam(argument, "sellerid"));
    // The probing lock lives only inside the lambda, so this start no longer holds it when the
    // link is sent or the program carries on. A lock that could not be made counts as nobody
    // running.
    const bool anotherRunning = [&name] {
        const std::unique_ptr<InstanceLock> checker = InstanceChannel::MakeLock(name);
        return checker && checker->IsAnotherRunning();
    }();
    if (!anotherRunning)
        return Start::RunHere;
    return SendToRunning(name, argument) ? Start::HandedOver : Start::NotTaken;
}

bool AppInstanceManager::SendToRunning(const wxString& name, const wxString& argument)
{
    if (InstanceChannel::FolderReady())
    {
        AppClient client;
        std::unique_ptr<wxConnectionBase> connection(
            client.MakeConnection(InstanceChannel::Host, InstanceChannel::ServiceName(name), Topic));
        // Null when nobody serves the socket, and also when AppServer refused because of a modal
        // dialog, so both cases end in the notice below.
        if (connection)
        {
            connection->Execute(argument);
            connection->Disconnect();
            return true;
        }
    }
    InstanceLogger().Info("the running instance did not take the link");
    // An empty function set through SetBusyNotice makes the failure silent, and the caller still
    // gets false.
    if (busyNotice_)
        busyNotice_();
    return false;
}

void AppInstanceManager::RegisterInstance(const wxString& sellerId)
{
    // Whatever an earlier login registered goes first, so a refused id or a held lock leaves this
    // process with nothing registered rather than with the former seller.
    Drop();
    if (!ProtocolLink::IsDecimalId(sellerId))
    {
        InstanceLogger().Warn("no instance registered: the seller id is not a decimal number");
        return;
    }
    const wxString name = InstanceName(sellerId);
    checker_ = InstanceChannel::MakeLock(name);
    // Serving the socket replaces whatever socket has its path: only the lock holder may.
    if (!checker_ || checker_->IsAnotherRunning())
    {
        InstanceLogger().Info("no instance registered: another process holds this seller");
        checker_.reset();
        return;
    }
    server_ = std::make_unique<AppServer>();
    if (!server_->Create(InstanceChannel::ServiceName(name)))
    {
        // A lock without a socket would send every later link into the busy box.
        InstanceLogger().Warn("the instance socket could not be served");
        Drop();
        return;
    }
    // wx opens the listening socket without close-on-exec: WebKit's processes would serve it too.
    CloseOnExec::MarkSocketBoundTo(InstanceChannel::ServiceName(name).utf8_string());
}

void AppInstanceManager::Drop()
{
    // The socket goes while the lock is still held. In the other order another process could take
    // the lock and serve the same path while this one is still closing its socket.
    server_.reset();
    checker_.reset();
}
