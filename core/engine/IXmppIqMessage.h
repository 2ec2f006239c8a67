#pragma once

#include <memory>

#include "XmlElement.h"

namespace CoreXmpp
{
// An iq the client sends; the session writes the stanza it builds.
class IXmppIqMessage
{
public:
    virtual ~IXmppIqMessage() = default;
    virtual std::unique_ptr<XmlElement> BuildStanza() const = 0;
};
}
