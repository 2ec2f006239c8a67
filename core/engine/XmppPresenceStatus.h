/*
 * Holds one presence value, whose show number is given at construction while the JID and
 * acknowledgement id are set afterwards.
 */
#pragma once

#include "IXmppPresenceStatus.h"

namespace CoreXmpp
{
class XmppPresenceStatus : public IXmppPresenceStatus
{
public:
    explicit XmppPresenceStatus(int show);

    int GetShow() const override { return show_; }
    // Derived from the show value, never stored.
    std::wstring GetStatusText() const override;
    std::string GetJid() const override { return jid_; }
    std::string GetAckId() const override { return ackId_; }
    void SetJid(const std::string& jid) override { jid_ = jid; }
    void SetAckId(const std::string& ackId) override { ackId_ = ackId; }

private:
    int show_;
    // The sender of a received presence, or the recipient of a directed one.
    std::string jid_;
    // When not empty, a broadcast presence carries a req child with this id.
    std::string ackId_;
};
}
