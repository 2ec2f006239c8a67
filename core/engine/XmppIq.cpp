/*
 * Posts outgoing iq stanzas to the XMPP thread and routes incoming notices from the session's
 * client to the callback.
 */
#include "XmppIq.h"

#include <memory>

#include "IXmppIqMessage.h"
#include "XmppConn.h"
#include "XmppIqNoticeReceiveTask.h"
#include "XmppPlatformNamespaces.h"

namespace CoreXmpp
{
XmppIq::XmppIq(XmppConn* conn)
    : conn_(conn)
{
}

bool XmppIq::Send(const IXmppIqMessage& iq)
{
    conn_->Thread().PostStanza(iq.BuildStanza());
    // True means the stanza was posted to the thread, not that it was sent.
    return true;
}

void XmppIq::StartReceiving()
{
    // The handler's copy of the shared pointer keeps the task alive after this method returns.
    auto task = std::make_shared<XmppIqNoticeReceiveTask>(XmppPlatformNamespaces::Notice(),
                                                          [this](const IXmppNotice& notice) { OnNotice(notice); });
    conn_->Client()->AddStanzaHandler([task](const XmlElement& stanza) { return task->HandleStanza(stanza); });
}

void XmppIq::OnNotice(const IXmppNotice& notice)
{
    if (callback_)
        callback_(notice);
}
}
