#pragma once

#include <functional>
#include <string>

#include "XmlElement.h"

namespace CoreXmpp
{
// The receive path of the server's acks: the platform's top-level <ack id="..."/> beside
// message, presence and iq, echoing the req id of something the client sent.
class XmppAckTask
{
public:
    using Signal = std::function<void(const std::string& ackId)>;

    explicit XmppAckTask(Signal signalAck);

    // On the XMPP thread, in stream order; false passes the stanza on.
    bool HandleStanza(const XmlElement& stanza);

private:
    Signal signalAck_;
};
}
