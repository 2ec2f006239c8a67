#include "XmppManager.h"

#include "Ipv4Resolver.h"
#include "Jid.h"
#include "XmppClientSettings.h"

namespace CoreXmpp
{
XmppManager::XmppManager()
    : conn_([this](XmppStatus status, XmppError error) { OnStatus(status, error); }),
      presence_(&conn_), message_(&conn_), iq_(&conn_), ack_(&conn_)
{
}

XmppManager::~XmppManager()
{
    // The XMPP thread calls into the services and the callbacks: it goes first.
    conn_.Stop();
}

void XmppManager::SetLogCallbacks(LogCallback in, LogCallback out)
{
    conn_.SetLogCallbacks(std::move(in), std::move(out));
}

bool XmppManager::Login(const std::string& jid, const std::string& password, const std::string& host, int port)
{
    XmppClientSettings settings;
    if (!Ipv4Resolver::Resolve(host, settings.address))
        return false;
    // TCP goes to the given host and port; the stream is addressed to the JID's domain, and
    // the server binds the JID's resource.
    const Jid parsed(jid);
    settings.user = parsed.Node();
    settings.domain = parsed.Domain();
    settings.resource = parsed.Resource();
    settings.password = password;
    settings.port = static_cast<unsigned short>(port);
    conn_.Thread().PostLogin(settings);
    return true;
}

void XmppManager::Logout()
{
    conn_.Thread().Disconnect();
}

void XmppManager::OnStatus(XmppStatus status, XmppError error)
{
    if (status == XmppStatusOpen)
    {
        presence_.StartReceiving();
        message_.StartReceiving();
        iq_.StartReceiving();
        ack_.StartReceiving();
    }
    if (statusCallback_)
        statusCallback_(status, error);
}
}
