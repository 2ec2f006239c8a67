/*
 * Holds one notice as plain strings for both directions: the receive task fills it through the
 * setters and hands it out as an IXmppNotice, while BuildStanza writes it out as an iq.
 */
#pragma once

#include "IXmppIqMessage.h"
#include "IXmppNotice.h"

namespace CoreXmpp
{
class XmppIqNotice : public IXmppIqMessage, public IXmppNotice
{
public:
    // The from field is not written: the server stamps the sender.
    std::unique_ptr<XmlElement> BuildStanza() const override;

    void SetId(const std::string& id) override { id_ = id; }
    std::string GetId() const override { return id_; }
    void SetFrom(const std::string& from) override { from_ = from; }
    std::string GetFrom() const override { return from_; }
    void SetTo(const std::string& to) override { to_ = to; }
    std::string GetTo() const override { return to_; }
    void SetType(const std::string& type) override { type_ = type; }
    std::string GetType() const override { return type_; }
    void SetData(const std::string& data) override { data_ = data; }
    std::string GetData() const override { return data_; }

private:
    std::string id_;
    std::string from_;
    std::string to_;
    // The text of the notice's type child, not the type attribute of the iq, which BuildStanza
    // sets to result.
    std::string type_;
    std::string data_;
};
}
