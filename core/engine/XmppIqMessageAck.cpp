/*
 * Builds a result iq that repeats the given id, so the requester can match it, with name, version
 * and os under one version query.
 */
#include "XmppIqMessageAck.h"

namespace CoreXmpp
{
std::unique_ptr<XmlElement> XmppIqMessageAck::BuildStanza() const
{
    auto iq = std::make_unique<XmlElement>("iq");
    iq->SetAttr("type", "result");
    iq->SetAttr("id", id);
    XmlElement& query = iq->AddChild("query", XmppNamespaces::Version);
    query.AddChild("name", XmppNamespaces::Version).SetText(name);
    query.AddChild("version", XmppNamespaces::Version).SetText(version);
    query.AddChild("os", XmppNamespaces::Version).SetText(os);
    return iq;
}
}
