#pragma once

#include <string>

#include "IXmppIqMessage.h"

namespace CoreXmpp
{
// The client's acknowledgement of a server notice.
class XmppIqNoticeAck : public IXmppIqMessage
{
public:
    std::unique_ptr<XmlElement> BuildStanza() const override;

    std::string id;
    std::string version;
};
}
