/*
 * Reduces an incoming presence stanza to a show number and a sender, and reports them through the
 * signal. The type attribute is judged before the show child: an error ends in HandleStanza, and
 * an unavailable presence gets its number without a look at its children.
 */
#include "XmppPresenceReceiveTask.h"

#include "XmppPresenceStatus.h"

namespace CoreXmpp
{
namespace
{
// XmppPresenceStatus and XmppStanzaBuilder use the same numbers as bare literals, so a change here
// must be made there too.
enum Show
{
    None = 0,
    ExtendedAway = 2,
    Away = 3,
    DoNotDisturb = 4,
    Online = 5,
    FreeForChat = 6,
};
}

XmppPresenceReceiveTask::XmppPresenceReceiveTask(Signal signalPresence)
    : signalPresence_(std::move(signalPresence))
{
}

bool XmppPresenceReceiveTask::HandleStanza(const XmlElement& stanza)
{
    if (!stanza.Is("presence", XmppNamespaces::Client))
        return false;
    if (stanza.GetAttr("type") == "error")
        return true;
    XmppPresenceStatus presence(ShowOf(stanza));
    presence.SetJid(stanza.GetAttr("from"));
    if (signalPresence_)
        signalPresence_(presence);
    return true;
}

int XmppPresenceReceiveTask::ShowOf(const XmlElement& presence)
{
    if (presence.GetAttr("type") == "unavailable")
        return None;
    const XmlElement* show = presence.FirstChild("show", XmppNamespaces::Client);
    // A missing show child reads as empty text and, like an unknown word, falls through to Online;
    // "xa" gives 2.
    const std::string text = show ? show->GetText() : std::string();
    if (text == "away")
        return Away;
    if (text == "xa")
        return ExtendedAway;
    if (text == "dnd")
        return DoNotDisturb;
    if (text == "chat")
        return FreeForChat;
    return Online;
}
}
