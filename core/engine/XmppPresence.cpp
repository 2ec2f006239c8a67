/*
 * Posts outgoing presence to the XMPP thread and passes incoming presence to the callback. Both
 * send methods finish reading the status value before they return, so the caller may change or
 * destroy it at once. Incoming presence arrives through a task held by the client's stanza
 * handler.
 */
#include "XmppPresence.h"

#include <ctime>
#include <memory>

#include "XmppConn.h"
#include "XmppPresenceReceiveTask.h"
#include "XmppStanzaBuilder.h"

namespace CoreXmpp
{
XmppPresence::XmppPresence(XmppConn* conn)
    : conn_(conn)
{
}

bool XmppPresence::Send(const IXmppPresenceStatus& presence)
{
    // True tells only that the stanza was handed over; the XMPP thread drops it if there is no
    // client by then.
    conn_->Thread().PostStanza(std::make_unique<XmlElement>(XmppStanzaBuilder::BuildPresence(presence, std::time(nullptr))));
    return true;
}

bool XmppPresence::SendDirected(const IXmppPresenceStatus& presence)
{
    conn_->Thread().PostStanza(
        std::make_unique<XmlElement>(XmppStanzaBuilder::BuildDirectedPresence(presence, std::time(nullptr))));
    return true;
}

void XmppPresence::StartReceiving()
{
    // The task lives in the handler, and so exactly as long as the session's client.
    auto task = std::make_shared<XmppPresenceReceiveTask>(
        [this](const IXmppPresenceStatus& presence) { OnPresence(presence); });
    conn_->Client()->AddStanzaHandler([task](const XmlElement& stanza) { return task->HandleStanza(stanza); });
}

void XmppPresence::OnPresence(const IXmppPresenceStatus& presence)
{
    if (callback_)
        callback_(presence);
}
}
