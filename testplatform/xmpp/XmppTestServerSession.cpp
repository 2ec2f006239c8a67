/*
 * Plays the server's half of an XMPP login on one connection, then hands the client's stanzas to
 * the host. The parser's callbacks drive it: a stream header is answered with a header and
 * features, OnAuth sets authenticated_ and restarts the parser for the client's second header,
 * OnIq binds a resource and sets bound_, and from then on stanzas go to host_.onStanza. The two
 * flags decide what OnStanza does with its input, and the first decides what Features offers. The
 * endings handled here meet in Closed, which tells the host once.
 */
#include "XmppTestServerSession.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>

#include "XmlWriter.h"

namespace
{
std::string DecodeBase64(const std::string& text)
{
    std::string decoded;
    // The source pumps the whole text in its constructor (the true), so decoded is complete when
    // it returns. Each Crypto++ filter owns and deletes the one attached to it, hence the bare
    // news.
    CryptoPP::StringSource source(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(decoded)));
    return decoded;
}

// Keeps empty parts: NUL, "bob", NUL, "pw" gives three parts with the first empty, which is a
// PLAIN message without an authzid. An empty text gives one empty part, so OnAuth can tell it from
// a full message by the count.
std::vector<std::string> SplitAtNul(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (char c : text)
    {
        if (c == '\0')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
}

// host_ is a reference, so the Host must outlive the session. It must supply checkPassword and
// onLogin, which are called without a test; onStanza and onClosed may be left empty.
XmppTestServerSession::XmppTestServerSession(boost::asio::ip::tcp::socket socket, const Host& host,
                                             std::string streamId)
    : connection_(std::make_shared<XmlStreamConnection>(std::move(socket), XmppNamespaces::Client)),
      host_(host), streamId_(std::move(streamId))
{
}

void XmppTestServerSession::Start()
{
    // The session owns the connection, which holds these handlers; a strong pointer in them would
    // form a cycle and neither would be freed. shared_from_this needs a shared_ptr to own the
    // session already, so this can't be done in the constructor.
    std::weak_ptr<XmppTestServerSession> weak = shared_from_this();
    // Turns a member function into a handler that does nothing once the session is gone, and
    // otherwise keeps the session alive until the call returns.
    auto guarded = [weak](auto function) {
        return [weak, function](auto&&... args) {
            if (auto self = weak.lock())
                ((*self).*function)(std::forward<decltype(args)>(args)...);
        };
    };
    connection_->Parser().SetHandlers(guarded(&XmppTestServerSession::OnHeader),
                                      guarded(&XmppTestServerSession::OnStanza),
                                      [weak] {
                                          if (auto self = weak.lock())
                                              self->Drop();
                                      },
                                      [weak](const std::string&) {
                                          if (auto self = weak.lock())
                                              self->SendStreamError("not-well-formed");
                                      });
    connection_->SetClosedHandler([weak](const boost::system::error_code&) {
        if (auto self = weak.lock())
            self->Closed();
    });
    connection_->Start();
}

void XmppTestServerSession::Send(const XmlElement& stanza)
{
    connection_->Write(XmlWriter::Write(stanza));
}

void XmppTestServerSession::SendRaw(const std::string& text)
{
    connection_->Write(text);
}

void XmppTestServerSession::SendFrom(XmlStreamConnection::PieceSource source,
                                     XmlStreamConnection::WrittenHandler written)
{
    connection_->WriteFrom(std::move(source), std::move(written));
}

void XmppTestServerSession::SendConflict()
{
    SendStreamError("conflict");
}

// Calls Closed itself, so the host has heard by the time this returns, whenever the connection's
// own closed handler runs.
void XmppTestServerSession::Drop()
{
    connection_->Close();
    Closed();
}

void XmppTestServerSession::StopReading()
{
    connection_->PauseReading(true);
}

std::string XmppTestServerSession::GetBareJid() const
{
    return node_ + "@" + host_.domain;
}

std::string XmppTestServerSession::GetFullJid() const
{
    return GetBareJid() + "/" + resource_;
}

// False until a resource is bound, as the full JID would still end in a bare slash, and false
// again as soon as the session counts as closed, even if its last writes are still pending.
bool XmppTestServerSession::Matches(const std::string& jid) const
{
    return bound_ && !closed_ && (jid == GetBareJid() || jid == GetFullJid());
}

void XmppTestServerSession::OnHeader(const XmlElement& header)
{
    // The header goes out before the "to" check, because a stream error has to stand inside an
    // open stream. A login passes here twice, before and after authentication, with the same
    // stream id.
    connection_->Write(XmlWriter::StreamHeader(
        XmppNamespaces::Client, {{"from", host_.domain}, {"id", streamId_}, {"version", "1.0"}}));
    if (header.GetAttr("to") != host_.domain)
    {
        SendStreamError("host-unknown");
        return;
    }
    Send(Features());
}

XmlElement XmppTestServerSession::Features() const
{
    XmlElement features("features", XmppNamespaces::Stream);
    if (!authenticated_)
    {
        features.AddChild("mechanisms", XmppNamespaces::Sasl)
            .AddChild("mechanism", XmppNamespaces::Sasl)
            .SetText("PLAIN");
        return features;
    }
    features.AddChild("bind", XmppNamespaces::Bind);
    features.AddChild("session", XmppNamespaces::Session);
    return features;
}

void XmppTestServerSession::OnStanza(const XmlElement& stanza)
{
    if (!authenticated_)
    {
        if (stanza.Is("auth", XmppNamespaces::Sasl))
            OnAuth(stanza);
        return;
    }
    // Before binding, an iq goes to OnIq whatever it holds, and one that is neither bind nor
    // session gets no answer. After binding, only the session iq is still answered here; other iqs
    // reach the host like any stanza.
    if (stanza.Is("iq", XmppNamespaces::Client) && !bound_)
    {
        OnIq(stanza);
        return;
    }
    if (stanza.Is("iq", XmppNamespaces::Client) && stanza.FirstChild("session", XmppNamespaces::Session))
    {
        OnIq(stanza);
        return;
    }
    if (bound_ && host_.onStanza)
        host_.onStanza(*this, stanza);
}

void XmppTestServerSession::OnAuth(const XmlElement& auth)
{
    // A client may try again after a failure, so each attempt starts with an empty record.
    login_ = XmppLoginRecord();
    login_.mechanism = auth.GetAttr("mechanism");
    const std::vector<std::string> parts = SplitAtNul(DecodeBase64(auth.GetText()));
    if (parts.size() == 3)
    {
        login_.authzid = parts[0];
        login_.node = parts[1];
        login_.password = parts[2];
    }
    // The password is looked up only for a three-part PLAIN message with a node. The authzid is
    // recorded but has no say.
    login_.accepted = login_.mechanism == "PLAIN" && parts.size() == 3 && !login_.node.empty() &&
                      host_.checkPassword(login_.node, login_.password);
    if (!login_.accepted)
    {
        // A refused login is reported at once, an accepted one only from OnIq, when its resource
        // is known.
        host_.onLogin(login_);
        XmlElement failure("failure", XmppNamespaces::Sasl);
        failure.AddChild("not-authorized", XmppNamespaces::Sasl);
        Send(failure);
        return;
    }
    node_ = login_.node;
    authenticated_ = true;
    Send(XmlElement("success", XmppNamespaces::Sasl));
    // After success the client opens a new stream on the same socket, so the parser has to expect
    // a header again.
    connection_->Parser().Restart();
}

void XmppTestServerSession::OnIq(const XmlElement& iq)
{
    if (const XmlElement* bind = iq.FirstChild("bind", XmppNamespaces::Bind))
    {
        const XmlElement* resource = bind->FirstChild("resource", XmppNamespaces::Bind);
        // Without a resource, or with an empty one, the stream id serves. It must be set before
        // GetFullJid is called for the reply.
        resource_ = resource && !resource->GetText().empty() ? resource->GetText() : streamId_;
        bound_ = true;
        login_.resource = resource_;
        host_.onLogin(login_);
        XmlElement payload("bind", XmppNamespaces::Bind);
        payload.AddChild("jid", XmppNamespaces::Bind).SetText(GetFullJid());
        Reply(iq, &payload);
        return;
    }
    if (iq.FirstChild("session", XmppNamespaces::Session))
    {
        Reply(iq, nullptr);
        return;
    }
}

void XmppTestServerSession::Reply(const XmlElement& iq, const XmlElement* payload)
{
    XmlElement reply("iq");
    reply.SetAttr("type", "result");
    reply.SetAttr("id", iq.GetAttr("id"));
    if (payload)
        reply.AddChild(*payload);
    Send(reply);
}

// Queues the error and the stream's end, then closes once they are written. Closed runs straight
// away, so the host may hear of the end before the client does.
void XmppTestServerSession::SendStreamError(const std::string& condition)
{
    XmlElement error("error", XmppNamespaces::Stream);
    error.AddChild(condition, XmppNamespaces::StreamErrors);
    Send(error);
    connection_->Write(XmlWriter::StreamFooter());
    connection_->CloseAfterWrites();
    Closed();
}

void XmppTestServerSession::Closed()
{
    if (closed_)
        return;
    // Set before the callback, so a call that comes back here during it returns at once.
    closed_ = true;
    if (host_.onClosed)
        host_.onClosed(*this);
}
