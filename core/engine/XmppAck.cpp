/*
 * Registers an ack handler with the session's client and passes each ack id on to the callback, if
 * one is set.
 */
#include "XmppAck.h"

#include <memory>

#include "XmppAckTask.h"
#include "XmppConn.h"

namespace CoreXmpp
{
XmppAck::XmppAck(XmppConn* conn)
    : conn_(conn)
{
}

void XmppAck::StartReceiving()
{
    // The handler's copy of the pointer keeps the task alive.
    auto task = std::make_shared<XmppAckTask>([this](const std::string& ackId) { OnAck(ackId); });
    conn_->Client()->AddStanzaHandler([task](const XmlElement& stanza) { return task->HandleStanza(stanza); });
}

void XmppAck::OnAck(const std::string& ackId)
{
    if (callback_)
        callback_(ackId);
}
}
