#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ControlConnection.h"
#include "XmlElement.h"
#include "XmppLoginRecord.h"

// The XMPP server of a test platform in another process, scripted through its control
// listener: the calls of XmppTestServer by the same names. A jid names a connected user by
// bare or full JID; the pushes and connection calls answer whether one was connected. Streamed
// pushes (a generator) stay in-process.
class XmppTestServerRemote
{
public:
    XmppTestServerRemote(ControlConnection connection, std::string domain, unsigned short port);

    unsigned short GetPort() const { return port_; }
    const std::string& GetDomain() const { return domain_; }

    void AddAccount(const std::string& node, const std::string& password) const;

    // The stanza, written by the XML writer, is read back by the platform and sent as it
    // would send its own: from a buyer or a colleague, as its "from" says.
    bool Push(const std::string& jid, const XmlElement& stanza) const;
    bool PushRaw(const std::string& jid, const std::string& text) const;
    bool SendConflict(const std::string& jid) const;
    bool Drop(const std::string& jid) const;
    void RefuseConnections(bool refuse) const;
    bool StopReading(const std::string& jid) const;
    bool IsOnline(const std::string& jid) const;
    bool WaitForOnline(const std::string& jid, std::chrono::milliseconds timeout) const;

    // The kind of an ack id is its first character: '0' presence, '1' chat message, '2' notice.
    void WithholdAcks(char kind, bool withhold) const;
    void DelayAcks(char kind, std::chrono::milliseconds delay) const;

    std::vector<XmppLoginRecord> GetLogins() const;
    std::vector<std::string> GetReceived(const std::string& bareJid) const;
    std::vector<std::string> GetTakenMessageIds(const std::string& bareJid) const;
    // The first received stanza of the user that matches the pattern ("*" for any run of
    // characters), or an empty text after the time-out.
    std::string WaitForStanza(const std::string& bareJid, const std::string& pattern,
                              std::chrono::milliseconds timeout) const;

private:
    bool CallForUser(const std::string& call, const std::string& jid) const;

    ControlConnection connection_;
    std::string domain_;
    unsigned short port_;
};
