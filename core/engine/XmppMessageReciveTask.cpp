/*
 * Turns an incoming message stanza into a chat record and reports it through the signal.
 * HandleStanza claims the stanza by name and namespace; Process then fills a record on the stack
 * from its attributes and optional children. What the stanza lacks stays empty in the record and
 * is not treated as a failure.
 */
#include "XmppMessageReciveTask.h"

#include <map>

#include "XmppMessageChat.h"

namespace CoreXmpp
{
namespace
{
// Children a=1, a=2 and b=3 give {a: 1, b: 3}. Child namespaces are not compared, and deeper
// levels are not read.
std::map<std::string, std::string> ExtensionsOf(const XmlElement& extension)
{
    std::map<std::string, std::string> extensions;
    // emplace keeps the first value of a repeated key.
    for (const XmlElement& child : extension.GetChildren())
        extensions.emplace(child.GetName(), child.GetText());
    return extensions;
}
}

XmppMessageReciveTask::XmppMessageReciveTask(std::string extensionNamespace, Signal signalMessage)
    : extensionNamespace_(std::move(extensionNamespace)), signalMessage_(std::move(signalMessage))
{
}

bool XmppMessageReciveTask::HandleStanza(const XmlElement& stanza)
{
    if (!stanza.Is("message", XmppNamespaces::Client))
        return false;
    Process(stanza);
    return true;
}

void XmppMessageReciveTask::Process(const XmlElement& message)
{
    // Only a missing body ends the work here; a body that is present but empty is still reported.
    const XmlElement* body = message.FirstChild("body", XmppNamespaces::Client);
    if (!body)
        return;
    XmppMessageChat chat;
    chat.SetId(message.GetAttr("id"));
    chat.SetType(message.GetAttr("type"));
    chat.SetFrom(message.GetAttr("from"));
    chat.SetTo(message.GetAttr("to"));
    chat.SetSeq(message.GetAttr("seq"));
    chat.SetPrvSeq(message.GetAttr("prvSeq"));
    chat.SetBody(body->GetText());
    // The element alone marks the message as delayed, so the flag can be set while the stamp is
    // empty.
    if (const XmlElement* delay = message.FirstChild("delay", XmppNamespaces::Delay))
    {
        chat.SetStamp(delay->GetAttr("stamp"));
        chat.SetDelayed(true);
    }
    if (const XmlElement* subject = message.FirstChild("subject", XmppNamespaces::Client))
    {
        chat.SetSubject(subject->GetText());
        if (subject->HasAttr("value"))
            chat.SetSubjectValue(subject->GetAttr("value"));
    }
    if (const XmlElement* extension = message.FirstChild("extension", extensionNamespace_))
        chat.SetExtensions(ExtensionsOf(*extension));
    // A message with an error child is reported like any other; the receiver tells it by the error
    // type.
    if (const XmlElement* error = message.FirstChild("error", XmppNamespaces::Client))
        chat.SetErrorType(error->GetAttr("type"));
    // Calling an empty std::function would throw, hence the test.
    if (signalMessage_)
        signalMessage_(chat);
}
}
