/*
 * Turns the stored fields into a result iq: type and data go inside a notice element, and the id
 * is repeated in a req element beside it.
 */
#include "XmppIqNotice.h"

#include "XmppPlatformNamespaces.h"

namespace CoreXmpp
{
std::unique_ptr<XmlElement> XmppIqNotice::BuildStanza() const
{
    const std::string ns = XmppPlatformNamespaces::Notice();
    auto iq = std::make_unique<XmlElement>("iq");
    iq->SetAttr("id", id_);
    iq->SetAttr("type", "result");
    iq->SetAttr("to", to_);
    XmlElement& notice = iq->AddChild("notice", ns);
    notice.AddChild("type", ns).SetText(type_);
    notice.AddChild("data", ns).SetText(data_);
    iq->AddChild("req", ns).SetAttr("id", id_);
    return iq;
}
}
