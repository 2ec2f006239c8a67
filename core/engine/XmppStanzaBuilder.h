#pragma once

#include <ctime>

#include "IXmppMessageChat.h"
#include "IXmppPresenceStatus.h"
#include "XmlElement.h"

namespace CoreXmpp
{
// The presence and chat message stanzas the session writes for the bridge's values. `now` is
// the moment the presence is built; its UTC time becomes the delay stamp.
class XmppStanzaBuilder
{
public:
    static XmlElement BuildPresence(const IXmppPresenceStatus& status, std::time_t now);
    // Addressed to the value's JID, without an acknowledgement request.
    static XmlElement BuildDirectedPresence(const IXmppPresenceStatus& status, std::time_t now);
    static XmlElement BuildMessage(const IXmppMessageChat& message);

private:
    static XmlElement BuildPresenceBody(const IXmppPresenceStatus& status, const std::string* to, std::time_t now);
    static std::string ShowText(int show);
    static std::string Stamp(std::time_t now);
};
}
