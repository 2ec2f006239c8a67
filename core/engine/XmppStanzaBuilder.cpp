/*
 * Builds presence and message stanzas as element trees from the bridge's values and leaves sending
 * to the caller. Broadcast and directed presence share BuildPresenceBody, where a null address
 * means broadcast. AddChild returns a reference into the parent's child list, so each such
 * reference is used up before the same parent gets another child.
 */
#include "XmppStanzaBuilder.h"

#include <wx/string.h>

#include "XmppPlatformNamespaces.h"

namespace CoreXmpp
{
namespace
{
// The two show values handled apart from the rest: 1 makes the presence unavailable, and 5 is
// written without a show element.
const int ShowOffline = 1;
const int ShowOnline = 5;
const char* const CapsVersion = "1.0.0.0";
}

XmlElement XmppStanzaBuilder::BuildPresence(const IXmppPresenceStatus& status, std::time_t now)
{
    XmlElement presence = BuildPresenceBody(status, nullptr, now);
    const std::string ackId = status.GetAckId();
    if (!ackId.empty())
        presence.AddChild("req").SetAttr("id", ackId);
    return presence;
}

XmlElement XmppStanzaBuilder::BuildDirectedPresence(const IXmppPresenceStatus& status, std::time_t now)
{
    const std::string to = status.GetJid();
    return BuildPresenceBody(status, &to, now);
}

XmlElement XmppStanzaBuilder::BuildMessage(const IXmppMessageChat& message)
{
    XmlElement stanza("message");
    stanza.SetAttr("to", message.GetTo());
    // Fixed, whatever type the record holds.
    stanza.SetAttr("type", "chat");
    stanza.SetAttr("id", message.GetId());
    stanza.AddChild("body").SetText(message.GetBody());
    const std::string subject = message.GetSubject();
    if (!subject.empty())
    {
        XmlElement& child = stanza.AddChild("subject");
        child.SetText(subject);
        const std::string value = message.GetSubjectValue();
        if (!value.empty())
            child.SetAttr("value", value);
    }
    const std::map<std::string, std::string> extensions = message.GetExtensions();
    // No extension element is written for an empty map. Otherwise each entry becomes a child in
    // the extension's own namespace: {"k": "v"} gives a k element with the text v.
    if (!extensions.empty())
    {
        const std::string ns = XmppPlatformNamespaces::Extension();
        XmlElement& extension = stanza.AddChild("extension", ns);
        for (const auto& [key, value] : extensions)
            extension.AddChild(key, ns).SetText(value);
    }
    const std::string ackId = message.GetAckId();
    if (!ackId.empty())
        stanza.AddChild("req").SetAttr("id", ackId);
    return stanza;
}

XmlElement XmppStanzaBuilder::BuildPresenceBody(const IXmppPresenceStatus& status, const std::string* to,
                                                std::time_t now)
{
    XmlElement presence("presence");
    const int show = status.GetShow();
    if (show == ShowOffline)
    {
        // An unavailable presence gets only its type and, when directed, its address; everything
        // below describes an available client.
        presence.SetAttr("type", "unavailable");
        if (to)
            presence.SetAttr("to", *to);
        return presence;
    }
    if (to)
        presence.SetAttr("to", *to);
    // In XMPP an available presence without a show element means plainly online, and ShowOf reads
    // it back as 5.
    if (show != ShowOnline)
        presence.AddChild("show").SetText(ShowText(show));
    // The status text is wide, while element text is a byte string, so it is converted to UTF-8.
    presence.AddChild("status").SetText(wxString(status.GetStatusText()).utf8_string());
    presence.AddChild("priority").SetText("0");
    XmlElement& caps = presence.AddChild("c", XmppNamespaces::Caps);
    caps.SetAttr("node", "");
    caps.SetAttr("ver", CapsVersion);
    // The client announces none of the voice, group chat, video and camera extensions.
    caps.SetAttr("ext", "");
    presence.AddChild("x", XmppNamespaces::LegacyDelay).SetAttr("stamp", Stamp(now));
    return presence;
}

// The reverse of XmppPresenceReceiveTask::ShowOf for 2, 3, 4 and 6. The value 3 is served by the
// default, together with any number not listed.
std::string XmppStanzaBuilder::ShowText(int show)
{
    switch (show)
    {
    case 2: return "xa";
    case 4: return "dnd";
    case 6: return "chat";
    default: return "away";
    }
}

std::string XmppStanzaBuilder::Stamp(std::time_t now)
{
    std::tm utc{};
    // gmtime_r fills the local struct, not a buffer shared between threads, which matters because
    // presence is built on the sender's thread.
    gmtime_r(&now, &utc);
    char text[32];
    // A time of 0 gives "19700101T00:00:00": no dashes in the date and no zone mark, 17 characters
    // in all.
    std::strftime(text, sizeof(text), "%Y%m%dT%H:%M:%S", &utc);
    return text;
}
}
