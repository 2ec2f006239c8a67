#pragma once

#include <functional>
#include <string>

#include "XmlElement.h"

namespace CoreXmpp
{
class IXmppPresenceStatus;

// The receive path of presence: takes every presence stanza; one of type "error" is ignored,
// any other is reported with its sender's full JID and its show value (0 when unavailable).
class XmppPresenceReceiveTask
{
public:
    // The value lives only during the call; keep a copy.
    using Signal = std::function<void(const IXmppPresenceStatus& presence)>;

    explicit XmppPresenceReceiveTask(Signal signalPresence);

    // On the XMPP thread, in stream order; false passes the stanza on.
    bool HandleStanza(const XmlElement& stanza);

    static int ShowOf(const XmlElement& presence);

private:
    Signal signalPresence_;
};
}
