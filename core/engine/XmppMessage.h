#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "IXmppManager.h"

namespace CoreXmpp
{
class XmppConn;

// Chat messages out and in, and raw text out.
class XmppMessage
{
public:
    // Prosody's default: a server ends the session of a client that sends a larger stanza,
    // and the messages queued after it are lost.
    static constexpr std::size_t DefaultStanzaLimit = 256 * 1024;

    explicit XmppMessage(XmppConn* conn);

    void SetCallback(IXmppManager::MessageCallback callback) { callback_ = std::move(callback); }
    // The most bytes a sent message's stanza may take, as written; the server's own limit.
    void SetStanzaLimit(std::size_t bytes) { stanzaLimit_ = bytes; }
    // False, with nothing sent, when the stanza would be larger than the limit.
    bool Send(const IXmppMessageChat& chat);
    // Written unchanged, and only while the stream is open.
    bool SendRaw(const std::string& text);
    // XMPP thread, when a session's stream has opened: receives under that session's client.
    void StartReceiving();

private:
    void OnMessage(const IXmppMessageChat& chat);

    XmppConn* conn_;
    IXmppManager::MessageCallback callback_;
    std::atomic<std::size_t> stanzaLimit_{DefaultStanzaLimit};
};
}
