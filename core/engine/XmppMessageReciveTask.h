#pragma once

#include <functional>
#include <string>

#include "XmlElement.h"

namespace CoreXmpp
{
class IXmppMessageChat;

// The receive path of chat messages: takes every message stanza of the stream and reports
// those with a body as a chat record. A message without a body (a typing notice) is taken
// too, so no other path sees it, but reported to no one.
class XmppMessageReciveTask
{
public:
    // The record lives only during the call; keep a copy.
    using Signal = std::function<void(const IXmppMessageChat& chat)>;

    XmppMessageReciveTask(std::string extensionNamespace, Signal signalMessage);

    // On the XMPP thread, in stream order; false passes the stanza on.
    bool HandleStanza(const XmlElement& stanza);

private:
    void Process(const XmlElement& message);

    std::string extensionNamespace_;
    Signal signalMessage_;
};
}
