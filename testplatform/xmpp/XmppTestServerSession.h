#pragma once

#include <functional>
#include <memory>
#include <string>

#include "XmlElement.h"
#include "XmlStreamConnection.h"
#include "XmppLoginRecord.h"

// The server's side of one client connection: stream header and features, SASL PLAIN checked
// against the account table, resource binding, the session iq, then stanzas in and out. Runs
// on the test server's thread.
class XmppTestServerSession : public std::enable_shared_from_this<XmppTestServerSession>
{
public:
    // What the session needs from the server that owns it.
    struct Host
    {
        std::string domain;
        std::function<bool(const std::string& node, const std::string& password)> checkPassword;
        std::function<void(const XmppLoginRecord& login)> onLogin;
        std::function<void(XmppTestServerSession& session, const XmlElement& stanza)> onStanza;
        std::function<void(const XmppTestServerSession& session)> onClosed;
    };

    XmppTestServerSession(boost::asio::ip::tcp::socket socket, const Host& host, std::string streamId);

    void Start();
    // Everything written goes through the XML writer, so texts are escaped.
    void Send(const XmlElement& stanza);
    void SendRaw(const std::string& text);
    // See XmlStreamConnection::WriteFrom.
    void SendFrom(XmlStreamConnection::PieceSource source, XmlStreamConnection::WrittenHandler written);
    void SendConflict();
    void Drop();
    void StopReading();

    bool IsOpen() const { return bound_ && connection_->IsOpen(); }
    std::string GetBareJid() const;
    std::string GetFullJid() const;
    bool Matches(const std::string& jid) const;

private:
    void OnHeader(const XmlElement& header);
    void OnStanza(const XmlElement& stanza);
    void OnAuth(const XmlElement& auth);
    void OnIq(const XmlElement& iq);
    XmlElement Features() const;
    // A result for the iq, holding payload when it is given.
    void Reply(const XmlElement& iq, const XmlElement* payload);
    void SendStreamError(const std::string& condition);
    void Closed();

    std::shared_ptr<XmlStreamConnection> connection_;
    const Host& host_;
    std::string streamId_;
    std::string node_;
    std::string resource_;
    bool authenticated_ = false;
    bool bound_ = false;
    bool closed_ = false;
    XmppLoginRecord login_;
};
