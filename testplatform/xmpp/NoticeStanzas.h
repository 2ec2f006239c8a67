#pragma once

#include <string>

#include "XmlElement.h"

// The platform's server notices as its XMPP side sends them: an iq "set" from the domain
// carrying a <notice> with the kind and its JSON data, in the extension's notice namespace.
class NoticeStanzas
{
public:
    static std::string Namespace(const std::string& extensionNamespace);
    static XmlElement Notice(const std::string& extensionNamespace, const std::string& domain, const std::string& id,
                             const std::string& to, const std::string& kind, const std::string& json);
    // A "push" notice handing the client the id of what the platform published.
    static XmlElement Push(const std::string& extensionNamespace, const std::string& domain, const std::string& id,
                           const std::string& to, const std::string& noticeId);
    // A "message-sync" notice: a message another terminal of the account sent.
    static XmlElement MessageSync(const std::string& extensionNamespace, const std::string& domain,
                                  const std::string& id, const std::string& to, const std::string& messageId);
};
