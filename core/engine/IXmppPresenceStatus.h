#pragma once

#include <string>

namespace CoreXmpp
{
// A presence as the bridge and the session exchange it: the show value (0 none, 1 offline,
// 2 extended away, 3 away, 4 do not disturb, 5 online, 6 free for chat), the peer's JID and the
// acknowledgement id of a broadcast presence.
class IXmppPresenceStatus
{
public:
    virtual int GetShow() const = 0;
    virtual std::wstring GetStatusText() const = 0;
    virtual std::string GetJid() const = 0;
    virtual std::string GetAckId() const = 0;
    virtual ~IXmppPresenceStatus() = default;
    virtual void SetJid(const std::string& jid) = 0;
    virtual void SetAckId(const std::string& ackId) = 0;
};
}
