#pragma once

#include <map>
#include <string>

namespace CoreXmpp
{
// A chat message as the bridge and the session exchange it, sent or received.
class IXmppMessageChat
{
public:
    virtual std::string GetId() const = 0;
    virtual void SetId(const std::string& id) = 0;
    virtual std::string GetType() const = 0;
    virtual void SetType(const std::string& type) = 0;
    virtual bool GetDelayed() const = 0;
    virtual void SetDelayed(bool delayed) = 0;
    virtual std::string GetFrom() const = 0;
    virtual void SetFrom(const std::string& from) = 0;
    virtual std::string GetTo() const = 0;
    virtual void SetTo(const std::string& to) = 0;
    virtual std::string GetBody() const = 0;
    virtual void SetBody(const std::string& body) = 0;
    virtual std::string GetStamp() const = 0;
    virtual void SetStamp(const std::string& stamp) = 0;
    virtual std::string GetSubject() const = 0;
    virtual void SetSubject(const std::string& subject) = 0;
    virtual std::string GetSubjectValue() const = 0;
    virtual void SetSubjectValue(const std::string& subjectValue) = 0;
    virtual std::map<std::string, std::string> GetExtensions() const = 0;
    // Replaces the whole map.
    // Each key becomes an element's name: false, with the extensions left as they were, when
    // one is not an XML name, so that no key can make the server end the session.
    virtual bool SetExtensions(const std::map<std::string, std::string>& extensions) = 0;
    virtual void SetAckId(const std::string& ackId) = 0;
    virtual std::string GetAckId() const = 0;
    virtual void SetErrorType(const std::string& errorType) = 0;
    virtual std::string GetErrorType() const = 0;
    virtual void SetSeq(std::string seq) = 0;
    virtual std::string GetSeq() const = 0;
    virtual void SetPrvSeq(std::string prvSeq) = 0;
    virtual std::string GetPrvSeq() const = 0;
    virtual ~IXmppMessageChat() = default;
};
}
