#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "XmlElement.h"
#include "XmppClientSettings.h"
#include "XmppSignal.h"
#include "XmppStatus.h"

class XmlStreamConnection;

namespace CoreXmpp
{
enum class XmppEngineState
{
    None,     // no login yet
    Start,    // connecting over TCP
    Opening,  // negotiating the stream: authentication, binding, session
    Open,     // logged in: stanzas flow
    Closed,   // ended; GetError says why
};

// One XMPP client session over plain TCP, without TLS: the stream goes to the settings' domain,
// SASL PLAIN authenticates with node and password whatever else the server offers, then the
// resource is bound and a session started when the server asks for one. Everything runs on the
// thread of the io_context; every member must be called there.
//
// A session is closed once: the state becomes Closed with the error of its first cause, and
// nothing is reported after that. Destroying the client ends a session without a report.
class XmppClient
{
public:
    // Answers true when it takes the stanza; later handlers then do not see it.
    using StanzaHandler = std::function<bool(const XmlElement& stanza)>;

    static constexpr std::chrono::milliseconds DefaultHandshakeTimeout{30000};

    explicit XmppClient(boost::asio::io_context& io,
                        std::chrono::milliseconds handshakeTimeout = DefaultHandshakeTimeout);
    ~XmppClient();
    XmppClient(const XmppClient&) = delete;
    XmppClient& operator=(const XmppClient&) = delete;

    // Once per client.
    void Connect(const XmppClientSettings& settings);
    // Closes the stream; a session that had begun reports Closed with XmppErrorNone.
    void Disconnect();

    // Written at once while open, held during the login handshake and written when the stream
    // opens, dropped otherwise.
    void SendStanza(const XmlElement& stanza);
    // Written unchanged, only while open; answers whether it was.
    bool SendRaw(const std::string& text);

    // Handlers see the stanzas of the open stream in order, first connected first. An iq of
    // type get or set that no handler takes is answered with a feature-not-implemented error.
    int AddStanzaHandler(StanzaHandler handler);
    void RemoveStanzaHandler(int id);

    XmppEngineState GetState() const { return state_; }
    XmppError GetError() const { return error_; }
    // The full JID the server bound, once open.
    const std::string& GetJid() const { return jid_; }

    XmppSignal<XmppEngineState> SignalStateChange;
    // Every piece of stream text read from or written to the socket. The SASL exchange is
    // shown with its credentials replaced, so no log carries the password.
    XmppSignal<const char*, std::size_t> SignalLogInput;
    XmppSignal<const char*, std::size_t> SignalLogOutput;

private:
    enum class Phase { Idle, Connecting, Features, Authenticating, Binding, StartingSession, Open, Closed };

    void OpenSocketFor(const boost::asio::ip::tcp::endpoint& server);
    void OnConnected(const boost::system::error_code& error);
    void OpenStream();
    void OnStreamHeader(const XmlElement& header);
    void OnStanza(const XmlElement& stanza);
    void OnFeatures(const XmlElement& features);
    void Authenticate(const XmlElement& features);
    void Bind(const XmlElement& features);
    void OnAuthReply(const XmlElement& stanza);
    void OnBindReply(const XmlElement& stanza);
    void OnSessionReply(const XmlElement& stanza);
    void StartSession();
    void Open();
    void Dispatch(const XmlElement& stanza);
    void AnswerUnhandledIq(const XmlElement& iq);
    void OnStreamError(const XmlElement& error);
    void Close(XmppError error, bool endStream);
    void Write(const std::string& bytes);
    void WriteLogged(const std::string& bytes, const std::string& logText);
    void SetState(XmppEngineState state);
    // Wraps a callback of the socket or timer so that it does nothing once this client is gone.
    template <typename Function>
    auto Guarded(Function function);

    boost::asio::io_context& io_;
    std::chrono::milliseconds handshakeTimeout_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer handshakeTimer_;
    std::shared_ptr<XmlStreamConnection> connection_;
    std::shared_ptr<bool> alive_;
    XmppClientSettings settings_;
    Phase phase_ = Phase::Idle;
    XmppEngineState state_ = XmppEngineState::None;
    XmppError error_ = XmppErrorNone;
    bool authenticated_ = false;
    bool sessionRequired_ = false;
    std::string jid_;
    std::vector<std::string> held_;
    struct Handler
    {
        int id;
        StanzaHandler handle;
        bool removed;
    };

    void DropRemovedHandlers();

    // A list, so that a handler added or removed by a running handler moves no other one;
    // removals during a dispatch only mark the entry, which goes once the dispatch is over.
    std::list<Handler> handlers_;
    int dispatchDepth_ = 0;
    int lastHandlerId_ = 0;
};
}
