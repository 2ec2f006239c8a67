/*
 * Takes ack stanzas off the stream and signals their id; without a signal the ack is still
 * consumed.
 */
#include "XmppAckTask.h"

namespace CoreXmpp
{
XmppAckTask::XmppAckTask(Signal signalAck)
    : signalAck_(std::move(signalAck))
{
}

bool XmppAckTask::HandleStanza(const XmlElement& stanza)
{
    if (!stanza.Is("ack", XmppNamespaces::Client))
        return false;
    if (signalAck_)
        signalAck_(stanza.GetAttr("id"));
    return true;
}
}
