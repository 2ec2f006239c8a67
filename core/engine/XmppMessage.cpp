/*
 * Carries chat messages between the caller's records and the session. Sending builds and measures
 * the stanza on the caller's thread, then posts it; receiving goes through a task registered with
 * the client, which ends in the callback.
 */
#include "XmppMessage.h"

#include <memory>

#include "XmlWriter.h"
#include "XmppConn.h"
#include "XmppMessageReciveTask.h"
#include "XmppPlatformNamespaces.h"
#include "XmppStanzaBuilder.h"

namespace CoreXmpp
{
XmppMessage::XmppMessage(XmppConn* conn)
    : conn_(conn)
{
}

bool XmppMessage::Send(const IXmppMessageChat& chat)
{
    auto stanza = std::make_unique<XmlElement>(XmppStanzaBuilder::BuildMessage(chat));
    // A stanza of exactly the limit passes, 262144 bytes by default; one byte more is refused
    // before anything is posted.
    if (XmlWriter::Write(*stanza).size() > stanzaLimit_)
        return false;
    conn_->Thread().PostStanza(std::move(stanza));
    return true;
}

bool XmppMessage::SendRaw(const std::string& text)
{
    conn_->Thread().PostRaw(text);
    return true;
}

void XmppMessage::StartReceiving()
{
    // Copies of the handler share this one task. It calls back into this object, which must
    // therefore outlive the client.
    auto task = std::make_shared<XmppMessageReciveTask>(XmppPlatformNamespaces::Extension(),
                                                        [this](const IXmppMessageChat& chat) { OnMessage(chat); });
    conn_->Client()->AddStanzaHandler([task](const XmlElement& stanza) { return task->HandleStanza(stanza); });
}

void XmppMessage::OnMessage(const IXmppMessageChat& chat)
{
    if (callback_)
        callback_(chat);
}
}
