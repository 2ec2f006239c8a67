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
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace CoreXmpp;
    static const std::string extension = XmppPlatformNamespaces::Extension();
    static const std::string notices = XmppPlatformNamespaces::Notice();

    XmppMessageReciveTask messages(extension, [](const IXmppMessageChat& chat) {
        wxString::FromUTF8(chat.GetBody()).length();
        wxString::FromUTF8(chat.GetStamp()).length();
    });
    XmppPresenceReceiveTask presences([](const IXmppPresenceStatus&) {});
    XmppAckTask acks([](const std::string& id) { wxString::FromUTF8(id).length(); });
    XmppIqNoticeReceiveTask iqs(notices, [](const IXmppNotice& received) {
        IQNotice notice;
        notice.From(wxString::FromUTF8(received.GetType()), wxString::FromUTF8(received.GetData()));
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
