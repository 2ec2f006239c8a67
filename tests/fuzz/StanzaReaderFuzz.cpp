// Fuzz entry point: stanzas from the server, read by the session's receive tasks into the
// engine's value records (chat message, presence, ack, notice with its JSON data).
#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "IQNotice.h"
#include "IXmppMessageChat.h"
#include "IXmppNotice.h"
#include "XmlStreamParser.h"
#include "XmlWriter.h"
#include "XmppAckTask.h"
#include "XmppIqNoticeReceiveTask.h"
#include "XmppMessageReciveTask.h"
#include "XmppPlatformNamespaces.h"
#include "XmppPresenceReceiveTask.h"

namespace
{
wxString Text(const std::string& utf8)
{
    return wxString::FromUTF8(utf8);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace CoreXmpp;
    static const std::string extension = XmppPlatformNamespaces::Extension();
    static const std::string notices = XmppPlatformNamespaces::Notice();

    XmppMessageReciveTask messages(extension, [](const IXmppMessageChat& chat) {
        Text(chat.GetBody()).length();
        Text(chat.GetStamp()).length();
    });
    XmppPresenceReceiveTask presences([](const IXmppPresenceStatus&) {});
    XmppAckTask acks([](const std::string& id) { Text(id).length(); });
    XmppIqNoticeReceiveTask iqs(notices, [](const IXmppNotice& received) {
        IQNotice notice;
        notice.From(Text(received.GetType()), Text(received.GetData()));
    });

    XmlStreamParser parser;
    parser.SetHandlers(nullptr,
                       [&](const XmlElement& stanza) {
                           messages.HandleStanza(stanza) || presences.HandleStanza(stanza) ||
                               acks.HandleStanza(stanza) || iqs.HandleStanza(stanza);
                       },
                       nullptr, nullptr);
    // The input is what follows the stream header, as the server would send it.
    const std::string header = XmlWriter::StreamHeader(XmppNamespaces::Client, {{"id", "s1"}, {"version", "1.0"}});
    parser.Feed(header.data(), header.size());
    parser.Feed(reinterpret_cast<const char*>(data), size);
    return 0;
}
