#pragma once

#include <string>

#include "IXmppIqMessage.h"

namespace CoreXmpp
{
// The client's acknowledgement of an iq message, in the form of a version answer.
class XmppIqMessageAck : public IXmppIqMessage
{
public:
    std::unique_ptr<XmlElement> BuildStanza() const override;

    std::string id;
    std::string name;
    std::string version;
    std::string os;
};
}
