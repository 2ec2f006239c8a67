#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "XmlElement.h"
#include "XmppLoginRecord.h"
#include "XmppTestServerSession.h"

// The test platform's XMPP server: plain TCP on 127.0.0.1 at a port the system chooses, SASL
// PLAIN only, node and password checked against its accounts, the resource bound as asked.
// It acknowledges every "req" id of a client's chat message and presence (and of a notice iq,
// in the notice namespace) with a top-level <ack id="..."/>, the way the platform does. Tests
// script it from their own thread: push stanzas or raw text, kick a user off with a conflict,
// drop or stall a connection, withhold or delay acks per kind, and wait for what it received.
// It runs its own thread and stops when destroyed.
class XmppTestServer
{
public:
    XmppTestServer(std::string domain, std::string extensionNamespace);
    ~XmppTestServer();
    XmppTestServer(const XmppTestServer&) = delete;
    XmppTestServer& operator=(const XmppTestServer&) = delete;

    unsigned short GetPort() const { return port_; }
    const std::string& GetDomain() const { return host_.domain; }

    void AddAccount(const std::string& node, const std::string& password);

    // A jid names a connected user by bare or full JID; each call answers whether one was
    // connected (and logged in).
    bool Push(const std::string& jid, const XmlElement& stanza);
    // Told of every stanza Push delivered, with the user it went to; set before the first push.
    using DeliveryObserver = std::function<void(const std::string& jid, const XmlElement& stanza)>;
    void SetDeliveryObserver(DeliveryObserver observer) { deliveryObserver_ = std::move(observer); }
    bool PushRaw(const std::string& jid, const std::string& text);
    // Streams raw text that the generator makes piece by piece (an empty piece ends it) as the
    // user's socket takes it, so that a hostile stanza of any length is never held whole.
    // WaitForStreamWritten then tells how many bytes the socket took before the generator
    // ended or the connection closed.
    using Generator = std::function<std::string()>;
    bool PushStream(const std::string& jid, Generator generator);
    std::optional<std::uint64_t> WaitForStreamWritten(std::chrono::milliseconds timeout) const;
    bool SendConflict(const std::string& jid);
    bool Drop(const std::string& jid);
    // An outage: while refusing, the server closes every new connection as it comes, before a
    // word of the stream, so a dropped client keeps trying and failing until it is lifted.
    void RefuseConnections(bool refuse);
    // The server stops reading from the user's socket, as a stuck peer would.
    bool StopReading(const std::string& jid);
    bool IsOnline(const std::string& jid);
    bool WaitForOnline(const std::string& jid, std::chrono::milliseconds timeout);

    // The kind of an ack id is its first character: '0' presence, '1' chat message, '2' notice.
    void WithholdAcks(char kind, bool withhold);
    void DelayAcks(char kind, std::chrono::milliseconds delay);

    std::vector<XmppLoginRecord> GetLogins() const;
    // Every stanza received from the user (bare JID), as the XML writer writes it.
    std::vector<std::string> GetReceived(const std::string& bareJid) const;
    // The ids of the chat messages the server took from the user, in order, each once: a copy
    // of a message id it has (a resend after a lost ack) is acknowledged and not taken again,
    // the way a server that keeps message ids delivers a message once.
    std::vector<std::string> GetTakenMessageIds(const std::string& bareJid) const;
    // Waits for a received stanza of the user that matches the pattern ("*" for any run of
    // characters); answers it, or an empty text after the time-out.
    std::string WaitForStanza(const std::string& bareJid, const std::string& pattern,
                              std::chrono::milliseconds timeout) const;

private:
    struct AckRule
    {
        bool withhold = false;
        std::chrono::milliseconds delay{0};
    };
    struct Received
    {
        std::string bareJid;
        std::string text;
    };

    void Accept();
    void OnStanza(XmppTestServerSession& session, const XmlElement& stanza);
    // The id of the ack a stanza asks for; empty when it asks for none.
    std::string AckIdOf(const XmlElement& stanza) const;
    void Acknowledge(XmppTestServerSession& session, const std::string& ackId, const AckRule& rule);
    void OnClosed(const XmppTestServerSession& session);
    bool ForUser(const std::string& jid, const std::function<void(XmppTestServerSession&)>& action);
    // Runs the function on the server's thread and waits for it.
    void RunOnThread(const std::function<void()>& function);

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::string noticeNamespace_;
    XmppTestServerSession::Host host_;
    std::vector<std::shared_ptr<XmppTestServerSession>> sessions_;
    int nextStreamId_ = 0;
    std::atomic<bool> refusing_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, std::string> accounts_;
    std::map<char, AckRule> ackRules_;
    std::vector<XmppLoginRecord> logins_;
    std::vector<Received> received_;
    // Per bare JID: the chat message ids taken, in order.
    std::map<std::string, std::vector<std::string>> taken_;
    std::optional<std::uint64_t> streamWritten_;
    DeliveryObserver deliveryObserver_;

    std::thread thread_;
};
