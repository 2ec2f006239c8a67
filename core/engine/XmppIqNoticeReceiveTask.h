#pragma once

#include <functional>
#include <string>

#include "XmlElement.h"

namespace CoreXmpp
{
class IXmppNotice;

// The receive path of server notices: an iq of any type whose first child element is a
// notice in the platform's notice namespace.
class XmppIqNoticeReceiveTask
{
public:
    // The record lives only during the call; keep a copy.
    using Signal = std::function<void(const IXmppNotice& notice)>;

    XmppIqNoticeReceiveTask(std::string noticeNamespace, Signal signalNotice);

    // On the XMPP thread, in stream order; false passes the stanza on.
    bool HandleStanza(const XmlElement& stanza);

private:
    void Process(const XmlElement& iq, const XmlElement& notice);

    std::string noticeNamespace_;
    Signal signalNotice_;
};
}
