/*
 * Builds a result iq that acknowledges a notice under its id, in the shape of a version answer;
 * only id and version vary, the other texts are fixed.
 */
#include "XmppIqNoticeAck.h"

namespace CoreXmpp
{
std::unique_ptr<XmlElement> XmppIqNoticeAck::BuildStanza() const
{
    auto iq = std::make_unique<XmlElement>("iq");
    iq->SetAttr("type", "result");
    iq->SetAttr("id", id);
    XmlElement& query = iq->AddChild("query", XmppNamespaces::Version);
    query.AddChild("name", XmppNamespaces::Version).SetText("ackflag");
    query.AddChild("iq-name", XmppNamespaces::Version).SetText("iq-notice-ackflag");
    query.AddChild("os", XmppNamespaces::Version).SetText("windows");
    query.AddChild("version", XmppNamespaces::Version).SetText(version);
    iq->AddChild("req", XmppNamespaces::Version).SetAttr("id", id);
    return iq;
}
}
