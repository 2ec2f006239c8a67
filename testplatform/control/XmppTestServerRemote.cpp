/*
 * Scripts the XMPP server by sending "xmpp/..." commands with JSON arguments over the control
 * connection. Small helpers build the argument objects that several calls share, and the calls add
 * their own fields to them. Calls about one user read a "done" flag from the result, while the
 * queries unpack arrays into vectors in the order received. The domain and port are kept locally
 * and need no call.
 */
#include "XmppTestServerRemote.h"

#include "ControlJson.h"
#include "XmlWriter.h"

namespace
{
using web::json::value;

value JidArguments(const std::string& jid)
{
    value arguments = value::object();
    arguments["jid"] = value::string(jid);
    return arguments;
}

// JSON has no character type, so the kind goes as a text of one character: '1' becomes "1".
value KindArguments(char kind)
{
    value arguments = value::object();
    arguments["kind"] = value::string(std::string(1, kind));
    return arguments;
}

// Serves time-outs and delays alike: two seconds become the number 2000.
value TimeoutMs(std::chrono::milliseconds timeout)
{
    return value::number(static_cast<int64_t>(timeout.count()));
}
}

XmppTestServerRemote::XmppTestServerRemote(ControlConnection connection, std::string domain, unsigned short port)
    : connection_(std::move(connection))
    , domain_(std::move(domain))
    , port_(port)
{
}

void XmppTestServerRemote::AddAccount(const std::string& node, const std::string& password) const
{
    value arguments = value::object();
    arguments["node"] = value::string(node);
    arguments["password"] = value::string(password);
    connection_.Call("xmpp/AddAccount", arguments);
}

// Covers the commands whose only argument is a jid and whose only result is "done"; for "Drop" the
// command is "xmpp/Drop". Calls with further arguments build their own object.
bool XmppTestServerRemote::CallForUser(const std::string& call, const std::string& jid) const
{
    return connection_.Call("xmpp/" + call, JidArguments(jid)).at("done").as_bool();
}

bool XmppTestServerRemote::Push(const std::string& jid, const XmlElement& stanza) const
{
    value arguments = JidArguments(jid);
    // An XmlElement cannot cross the process border, so the stanza goes as XML text.
    arguments["stanza"] = value::string(XmlWriter::Write(stanza));
    return connection_.Call("xmpp/Push", arguments).at("done").as_bool();
}

bool XmppTestServerRemote::PushRaw(const std::string& jid, const std::string& text) const
{
    value arguments = JidArguments(jid);
    // Encoded as bytes, not as a JSON string, so that text which is broken XML or broken UTF-8
    // arrives unchanged.
    arguments["text"] = ControlJson::Bytes(text);
    return connection_.Call("xmpp/PushRaw", arguments).at("done").as_bool();
}

bool XmppTestServerRemote::SendConflict(const std::string& jid) const
{
    return CallForUser("SendConflict", jid);
}

bool XmppTestServerRemote::Drop(const std::string& jid) const
{
    return CallForUser("Drop", jid);
}

// Takes no jid: the flag applies to the server, and one command carries both true and false.
void XmppTestServerRemote::RefuseConnections(bool refuse) const
{
    value arguments = value::object();
    arguments["refuse"] = value::boolean(refuse);
    connection_.Call("xmpp/RefuseConnections", arguments);
}

bool XmppTestServerRemote::StopReading(const std::string& jid) const
{
    return CallForUser("StopReading", jid);
}

bool XmppTestServerRemote::IsOnline(const std::string& jid) const
{
    return CallForUser("IsOnline", jid);
}

bool XmppTestServerRemote::WaitForOnline(const std::string& jid, std::chrono::milliseconds timeout) const
{
    value arguments = JidArguments(jid);
    arguments["timeoutMs"] = TimeoutMs(timeout);
    // The time-out is also the connection's wait, as this call may stay unanswered until the user
    // comes online or the time runs out.
    return connection_.Call("xmpp/WaitForOnline", arguments, timeout).at("done").as_bool();
}

// Works by kind of ack and not by user, so no jid is sent.
void XmppTestServerRemote::WithholdAcks(char kind, bool withhold) const
{
    value arguments = KindArguments(kind);
    arguments["withhold"] = value::boolean(withhold);
    connection_.Call("xmpp/WithholdAcks", arguments);
}

void XmppTestServerRemote::DelayAcks(char kind, std::chrono::milliseconds delay) const
{
    value arguments = KindArguments(kind);
    // Sent as "delayMs"; the call itself passes no wait, since only the acks are delayed and not
    // this command.
    arguments["delayMs"] = TimeoutMs(delay);
    connection_.Call("xmpp/DelayAcks", arguments);
}

std::vector<XmppLoginRecord> XmppTestServerRemote::GetLogins() const
{
    std::vector<XmppLoginRecord> logins;
    const value result = connection_.Call("xmpp/GetLogins");
    // Each login is decoded on its own; an empty array gives an empty vector.
    for (const value& login : result.at("logins").as_array())
        logins.push_back(ControlJson::DecodeLoginRecord(login));
    return logins;
}

std::vector<std::string> XmppTestServerRemote::GetReceived(const std::string& bareJid) const
{
    std::vector<std::string> stanzas;
    const value result = connection_.Call("xmpp/GetReceived", JidArguments(bareJid));
    // Stanzas come as XML text and are handed on unparsed.
    for (const value& stanza : result.at("stanzas").as_array())
        stanzas.push_back(stanza.as_string());
    return stanzas;
}

std::vector<std::string> XmppTestServerRemote::GetTakenMessageIds(const std::string& bareJid) const
{
    std::vector<std::string> ids;
    const value result = connection_.Call("xmpp/GetTakenMessageIds", JidArguments(bareJid));
    for (const value& id : result.at("ids").as_array())
        ids.push_back(id.as_string());
    return ids;
}

std::string XmppTestServerRemote::WaitForStanza(const std::string& bareJid, const std::string& pattern,
                                                std::chrono::milliseconds timeout) const
{
    value arguments = JidArguments(bareJid);
    arguments["pattern"] = value::string(pattern);
    arguments["timeoutMs"] = TimeoutMs(timeout);
    // "stanza" must be a string even when nothing matched, because as_string throws on a JSON
    // null.
    return connection_.Call("xmpp/WaitForStanza", arguments, timeout).at("stanza").as_string();
}
