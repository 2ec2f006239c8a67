/*
 * Picks notices out of the stanza stream, copies each into a record and passes it to the callback
 * before HandleStanza returns.
 */
#include "XmppIqNoticeReceiveTask.h"

#include "XmppIqNotice.h"

namespace CoreXmpp
{
XmppIqNoticeReceiveTask::XmppIqNoticeReceiveTask(std::string noticeNamespace, Signal signalNotice)
    : noticeNamespace_(std::move(noticeNamespace)), signalNotice_(std::move(signalNotice))
{
}

bool XmppIqNoticeReceiveTask::HandleStanza(const XmlElement& stanza)
{
    if (!stanza.Is("iq", XmppNamespaces::Client))
        return false;
    const XmlElement* first = stanza.FirstElement();
    // A notice that comes after another child element does not match, and the stanza goes on to
    // later handlers.
    if (!first || !first->Is("notice", noticeNamespace_))
        return false;
    Process(stanza, *first);
    // Taken even when no callback is set, so the client does not answer a get or set with
    // feature-not-implemented.
    return true;
}

void XmppIqNoticeReceiveTask::Process(const XmlElement& iq, const XmlElement& notice)
{
    XmppIqNotice record;
    record.SetId(iq.GetAttr("id"));
    record.SetFrom(iq.GetAttr("from"));
    record.SetTo(iq.GetAttr("to"));
    // A later child of the same name overwrites an earlier one.
    for (const XmlElement& child : notice.GetChildren())
    {
        if (child.Is("type", noticeNamespace_))
            record.SetType(child.GetText());
        else if (child.Is("data", noticeNamespace_))
            record.SetData(child.GetText());
    }
    if (signalNotice_)
        signalNotice_(record);
}
}
