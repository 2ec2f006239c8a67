/*
 * Abstract carrier of a notice's id, sender, receiver, type and data, all as std::string. The
 * getters return by value, so a result stays valid after the notice is gone.
 */
#pragma once

#include <string>

namespace CoreXmpp
{
// A server notice, received or sent by the client.
class IXmppNotice
{
public:
    virtual ~IXmppNotice() = default;
    virtual void SetId(const std::string& id) = 0;
    virtual std::string GetId() const = 0;
    virtual void SetFrom(const std::string& from) = 0;
    virtual std::string GetFrom() const = 0;
    virtual void SetTo(const std::string& to) = 0;
    virtual std::string GetTo() const = 0;
    virtual void SetType(const std::string& type) = 0;
    virtual std::string GetType() const = 0;
    virtual void SetData(const std::string& data) = 0;
    virtual std::string GetData() const = 0;
};
}
