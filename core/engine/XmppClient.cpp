/*
 * Runs one XMPP client session over TCP: connect, open the stream, log in with SASL PLAIN, open
 * the stream again, bind a resource, start a session if the server requires it, then offer
 * incoming stanzas to the registered handlers. phase_ drives this: OnStanza picks the method for
 * the current phase, which checks the reply, sends the next request and moves the phase on.
 * Stanzas sent before the session is open wait in held_. Failures, timeouts and disconnects all
 * end in Close, where the first reason given is the one kept.
 */
#include "XmppClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>

#include "EncryptedLogger.h"
#include "XmlStreamConnection.h"
#include "XmlWriter.h"

namespace CoreXmpp
{
namespace
{
const EncryptedLogger& XmppClientLog()
{
    static const EncryptedLogger log("XmppClient");
    return log;
}

const char* const BindId = "bind_1";
const char* const SessionId = "session_1";

std::string Base64(const std::string& bytes)
{
    std::string encoded;
    // The source pumps all its input at once and owns the encoder and sink chained behind it. The
    // false turns off the encoder's line breaks, which do not belong in a SASL response.
    CryptoPP::StringSource source(bytes, true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(encoded), false));
    return encoded;
}

// A "get" or "set" that happens to carry the same id is a request from the server, not a reply,
// and does not match.
bool IsIqReply(const XmlElement& stanza, const char* id)
{
    return stanza.Is("iq", XmppNamespaces::Client) && stanza.GetAttr("id") == id &&
           (stanza.GetAttr("type") == "result" || stanza.GetAttr("type") == "error");
}

// "1.0" gives the major "1" and passes, "0.9" gives "0" and fails, and an empty version fails.
// Without a dot the whole text is the major. The digit test runs before std::stoi, which throws on
// text that is no number.
bool SupportsVersionOne(const std::string& version)
{
    const std::size_t dot = version.find('.');
    const std::string major = version.substr(0, dot);
    return !major.empty() && major.find_first_not_of("0123456789") == std::string::npos && std::stoi(major) >= 1;
}
}

XmppClient::XmppClient(boost::asio::io_context& io, std::chrono::milliseconds handshakeTimeout)
    : io_(io), handshakeTimeout_(handshakeTimeout), socket_(io), handshakeTimer_(io),
      alive_(std::make_shared<bool>(true))
{
}

XmppClient::~XmppClient()
{
    // This goes first: completions still queued in io_ run after the client is gone, and the
    // expired pointer stops them from touching it. No Closed state is signalled on this path.
    alive_.reset();
    handshakeTimer_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
    if (connection_)
        connection_->Close();
}

// Wraps a handler so that it does nothing once the client is destroyed. The lock is released
// before the function runs, so it does not keep alive_ up, and Dispatch can notice a client
// destroyed by its own handler. The deduced return type requires this definition to stand above
// its uses.
template <typename Function>
auto XmppClient::Guarded(Function function)
{
    return [alive = std::weak_ptr<bool>(alive_), function](auto&&... args) {
        if (alive.lock())
            function(std::forward<decltype(args)>(args)...);
    };
}

void XmppClient::Connect(const XmppClientSettings& settings)
{
    // Nothing here leads from Closed back to Idle, so another attempt needs another client.
    if (phase_ != Phase::Idle)
        return;
    settings_ = settings;
    phase_ = Phase::Connecting;
    SetState(XmppEngineState::Start);
    if (settings_.user.empty())
    {
        // Reported after Connect returns, as every other outcome is.
        boost::asio::post(io_, Guarded([this] { Close(XmppErrorMissingUsername, false); }));
        return;
    }
    // One timer covers everything from the TCP connect to the open session. Open and Close cancel
    // it, and the cancelled wait arrives with an error, which the handler ignores.
    handshakeTimer_.expires_after(handshakeTimeout_);
    handshakeTimer_.async_wait(Guarded([this](const boost::system::error_code& error) {
        if (!error)
            Close(XmppErrorNetworkTimeout, true);
    }));
    const boost::asio::ip::tcp::endpoint server(settings_.address, settings_.port);
    OpenSocketFor(server);
    socket_.async_connect(server, Guarded([this](const boost::system::error_code& error) { OnConnected(error); }));
}

void XmppClient::OpenSocketFor(const boost::asio::ip::tcp::endpoint& server)
{
    // Asio opens its sockets without close-on-exec: WebKit's processes, which the program
    // starts, would hold the connection to the server too. Should this fail, the connect opens
    // one of its own.
    if (socket_.is_open())
        return;
    const int fd = ::socket(server.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    boost::system::error_code error;
    socket_.assign(server.protocol(), fd, error);
    // A failed assign does not take the descriptor over, so it has to be closed here.
    if (error)
        ::close(fd);
}

void XmppClient::Disconnect()
{
    Close(XmppErrorNone, true);
}

// The stanza is turned into text at once, so the caller may change or drop the element afterwards.
// During the handshake the text is held in order; before Connect and after Close it is discarded.
void XmppClient::SendStanza(const XmlElement& stanza)
{
    if (phase_ == Phase::Open)
        Write(XmlWriter::Write(stanza));
    else if (phase_ != Phase::Idle && phase_ != Phase::Closed)
        held_.push_back(XmlWriter::Write(stanza));
}

// Unlike SendStanza this holds nothing back: outside the open session the text is refused.
bool XmppClient::SendRaw(const std::string& text)
{
    if (phase_ != Phase::Open)
        return false;
    Write(text);
    return true;
}

int XmppClient::AddStanzaHandler(StanzaHandler handler)
{
    handlers_.push_back(Handler{++lastHandlerId_, std::move(handler), false});
    return lastHandlerId_;
}

void XmppClient::RemoveStanzaHandler(int id)
{
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
    {
        if (it->id == id && !it->removed)
        {
            // During a dispatch the entry is only marked, because Dispatch may be standing on it
            // or running its function. The outermost Dispatch erases it when it ends.
            if (dispatchDepth_ > 0)
                it->removed = true;
            else
                handlers_.erase(it);
            return;
        }
    }
}

void XmppClient::DropRemovedHandlers()
{
    handlers_.remove_if([](const Handler& handler) { return handler.removed; });
}

void XmppClient::OnConnected(const boost::system::error_code& error)
{
    // Close may have run while this completion was waiting in the queue; the client still exists
    // then, so Guarded alone would let it through.
    if (phase_ != Phase::Connecting)
        return;
    if (error)
    {
        Close(XmppErrorNone, false);
        return;
    }
    // From here the connection owns the socket, and the later socket_.close in Close finds nothing
    // to close.
    connection_ = std::make_shared<XmlStreamConnection>(std::move(socket_), XmppNamespaces::Client);
    connection_->Parser().SetHandlers(
        Guarded([this](const XmlElement& header) { OnStreamHeader(header); }),
        Guarded([this](const XmlElement& stanza) { OnStanza(stanza); }),
        Guarded([this] { Close(XmppErrorDocumentClosed, false); }),
        Guarded([this](const std::string&) { Close(XmppErrorXml, false); }));
    // Any contact can send it, so it costs the stanza, not the session.
    connection_->Parser().SetSkipHandler(
        [](const std::string& reason) { XmppClientLog().Warn("A stanza was skipped: " + wxString::FromUTF8(reason)); });
    connection_->SetReadHandler(Guarded([this](const char* data, std::size_t size) { SignalLogInput(data, size); }));
    // The peer closed or the socket failed: a closure the engine did not cause.
    connection_->SetClosedHandler(Guarded([this](const boost::system::error_code&) { Close(XmppErrorNone, false); }));
    SetState(XmppEngineState::Opening);
    OpenStream();
    // Started last, when the handlers are set and the phase is Features, so the server's first
    // answer finds everything ready.
    connection_->Start();
}

// Called once after the connect and again after the login. Both times the phase is Features;
// authenticated_ tells OnFeatures which of the two it is.
void XmppClient::OpenStream()
{
    phase_ = Phase::Features;
    Write(XmlWriter::StreamHeader(XmppNamespaces::Client, {{"to", settings_.domain}, {"version", "1.0"}}));
}

void XmppClient::OnStreamHeader(const XmlElement& header)
{
    if (!SupportsVersionOne(header.GetAttr("version")))
        Close(XmppErrorVersion, true);
}

void XmppClient::OnStanza(const XmlElement& stanza)
{
    // Checked ahead of the phase, since the server may end the stream with an error at any step.
    if (stanza.Is("error", XmppNamespaces::Stream))
    {
        OnStreamError(stanza);
        return;
    }
    // A stanza that does not fit the current step is dropped: a message that arrives while
    // binding, for instance, reaches no handler.
    switch (phase_)
    {
    case Phase::Features:
        if (stanza.Is("features", XmppNamespaces::Stream))
            OnFeatures(stanza);
        break;
    case Phase::Authenticating: OnAuthReply(stanza); break;
    case Phase::Binding: OnBindReply(stanza); break;
    case Phase::StartingSession: OnSessionReply(stanza); break;
    case Phase::Open: Dispatch(stanza); break;
    default: break;
    }
}

void XmppClient::OnFeatures(const XmlElement& features)
{
    if (authenticated_)
        Bind(features);
    else
        Authenticate(features);
}

void XmppClient::Authenticate(const XmlElement& features)
{
    const XmlElement* mechanisms = features.FirstChild("mechanisms", XmppNamespaces::Sasl);
    bool plain = false;
    // Without a mechanisms element the loop runs over an empty list and plain stays false.
    for (const XmlElement& mechanism : mechanisms ? mechanisms->GetChildren() : std::vector<XmlElement>())
        plain = plain || (mechanism.Is("mechanism", XmppNamespaces::Sasl) && mechanism.GetText() == "PLAIN");
    if (!plain)
    {
        // Tells the two causes apart: a server that insists on TLS, which this client does not
        // negotiate, and one that simply offers no PLAIN.
        const XmlElement* tls = features.FirstChild("starttls", XmppNamespaces::Tls);
        const bool tlsRequired = tls && tls->FirstChild("required", XmppNamespaces::Tls);
        Close(tlsRequired ? XmppErrorTls : XmppErrorAuth, true);
        return;
    }
    XmlElement auth("auth", XmppNamespaces::Sasl);
    auth.SetAttr("mechanism", "PLAIN");
    // Copied before the credentials go in, so the log gets an element of the same form with a
    // placeholder text.
    XmlElement shown = auth;
    // PLAIN is an empty authorization identity, NUL, user, NUL, password: user "a" and password
    // "b" encode to "AGEAYg==". The NULs are built by count because a "\0" literal would add an
    // empty string.
    auth.SetText(Base64(std::string(1, '\0') + settings_.user + std::string(1, '\0') + settings_.password));
    shown.SetText("(hidden)");
    phase_ = Phase::Authenticating;
    WriteLogged(XmlWriter::Write(auth), XmlWriter::Write(shown));
}

void XmppClient::OnAuthReply(const XmlElement& stanza)
{
    if (stanza.Is("failure", XmppNamespaces::Sasl))
    {
        Close(XmppErrorUnauthorized, true);
        return;
    }
    // Anything else leaves the phase as it is; if no verdict follows, the handshake timer ends the
    // wait.
    if (!stanza.Is("success", XmppNamespaces::Sasl))
        return;
    authenticated_ = true;
    // After a successful login both sides begin a new XML document on the same connection, so the
    // parser must forget the first stream's root before the new header arrives.
    connection_->Parser().Restart();
    OpenStream();
}

void XmppClient::Bind(const XmlElement& features)
{
    if (!features.FirstChild("bind", XmppNamespaces::Bind))
    {
        Close(XmppErrorBind, true);
        return;
    }
    const XmlElement* session = features.FirstChild("session", XmppNamespaces::Session);
    // A server may announce the session as optional; then it is skipped.
    sessionRequired_ = session && !session->FirstChild("optional", XmppNamespaces::Session);
    XmlElement iq("iq");
    iq.SetAttr("type", "set");
    iq.SetAttr("id", BindId);
    XmlElement& bind = iq.AddChild("bind", XmppNamespaces::Bind);
    // Without a resource in the settings the server assigns one; either way jid_ is later taken
    // from the reply.
    if (!settings_.resource.empty())
        bind.AddChild("resource", XmppNamespaces::Bind).SetText(settings_.resource);
    phase_ = Phase::Binding;
    Write(XmlWriter::Write(iq));
}

void XmppClient::OnBindReply(const XmlElement& stanza)
{
    if (!IsIqReply(stanza, BindId))
        return;
    const XmlElement* bind = stanza.FirstChild("bind", XmppNamespaces::Bind);
    const XmlElement* jid = bind ? bind->FirstChild("jid", XmppNamespaces::Bind) : nullptr;
    // A result without a jid counts as a failure, because the session's own address would be
    // unknown.
    if (stanza.GetAttr("type") != "result" || !jid)
    {
        Close(XmppErrorBind, true);
        return;
    }
    jid_ = jid->GetText();
    if (sessionRequired_)
        StartSession();
    else
        Open();
}

void XmppClient::StartSession()
{
    XmlElement iq("iq");
    iq.SetAttr("type", "set");
    iq.SetAttr("id", SessionId);
    iq.AddChild("session", XmppNamespaces::Session);
    phase_ = Phase::StartingSession;
    Write(XmlWriter::Write(iq));
}

void XmppClient::OnSessionReply(const XmlElement& stanza)
{
    if (!IsIqReply(stanza, SessionId))
        return;
    if (stanza.GetAttr("type") != "result")
        Close(XmppErrorBind, true);
    else
        Open();
}

void XmppClient::Open()
{
    phase_ = Phase::Open;
    handshakeTimer_.cancel();
    std::vector<std::string> held;
    // The held stanzas are written before Open is signalled, so anything a listener sends in
    // response follows them. The phase is already Open, and a stanza sent meanwhile is written
    // directly instead of joining the list.
    held.swap(held_);
    for (const std::string& stanza : held)
        Write(stanza);
    SetState(XmppEngineState::Open);
}

void XmppClient::Dispatch(const XmlElement& stanza)
{
    // Handlers added while this stanza is dispatched first see the next one.
    const std::size_t count = handlers_.size();
    // Kept on the stack, because after a handler destroys the client no member may be read, not
    // even dispatchDepth_.
    std::weak_ptr<bool> alive = alive_;
    bool taken = false;
    ++dispatchDepth_;
    // The iterator survives handlers being added, since appending does not move the list's
    // entries, and being removed, since they are only marked while a dispatch runs.
    auto handler = handlers_.begin();
    for (std::size_t i = 0; i < count && !taken; ++i, ++handler)
    {
        if (handler->removed)
            continue;
        taken = handler->handle(stanza);
        // A handler may have ended the session or destroyed this client.
        if (!alive.lock())
            return;
        if (phase_ != Phase::Open)
            break;
    }
    // Only the outermost dispatch erases, as an outer one may still be walking the list.
    if (--dispatchDepth_ == 0)
        DropRemovedHandlers();
    if (!taken && phase_ == Phase::Open)
        AnswerUnhandledIq(stanza);
}

// XMPP requires an answer to each "get" or "set". Results and errors get none, otherwise two sides
// could answer each other without end.
void XmppClient::AnswerUnhandledIq(const XmlElement& iq)
{
    const std::string type = iq.GetAttr("type");
    if (!iq.Is("iq", XmppNamespaces::Client) || (type != "get" && type != "set"))
        return;
    XmlElement reply("iq");
    reply.SetAttr("type", "error");
    reply.SetAttr("id", iq.GetAttr("id"));
    if (iq.HasAttr("from"))
        reply.SetAttr("to", iq.GetAttr("from"));
    XmlElement& error = reply.AddChild("error");
    error.SetAttr("type", "cancel");
    error.AddChild("feature-not-implemented", XmppNamespaces::Stanzas);
    Write(XmlWriter::Write(reply));
}

// A conflict usually means that another login took over the same resource, so it is reported apart
// from other stream errors.
void XmppClient::OnStreamError(const XmlElement& error)
{
    const bool conflict = error.FirstChild("conflict", XmppNamespaces::StreamErrors) != nullptr;
    Close(conflict ? XmppErrorConflict : XmppErrorStream, true);
}

void XmppClient::Close(XmppError error, bool endStream)
{
    if (phase_ == Phase::Idle || phase_ == Phase::Closed)
        return;
    // Set before anything is torn down, so a Close that comes back through a callback returns at
    // once and cannot replace the first error.
    phase_ = Phase::Closed;
    error_ = error;
    held_.clear();
    handshakeTimer_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
    if (connection_)
    {
        if (endStream)
        {
            // The footer still goes out although the phase is Closed, because WriteLogged looks at
            // the connection and not at the phase. CloseAfterWrites lets it leave before the
            // socket closes.
            Write(XmlWriter::StreamFooter());
            connection_->CloseAfterWrites();
        }
        else
        {
            connection_->Close();
        }
    }
    // Signalled last, when error_ holds the reason and the connection is already closing.
    SetState(XmppEngineState::Closed);
}

void XmppClient::Write(const std::string& bytes)
{
    WriteLogged(bytes, bytes);
}

// The log text differs from the bytes only for the login element. Nothing is logged when the
// connection is not open, so the log shows no output that was not handed over.
void XmppClient::WriteLogged(const std::string& bytes, const std::string& logText)
{
    if (!connection_ || !connection_->IsOpen())
        return;
    SignalLogOutput(logText.data(), logText.size());
    connection_->Write(bytes);
}

void XmppClient::SetState(XmppEngineState state)
{
    // Stored before the signal, so a listener that asks for the state sees the new one.
    state_ = state;
    SignalStateChange(state);
}
}
