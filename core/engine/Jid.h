#pragma once

#include <string>

namespace CoreXmpp
{
// A JID split into node, domain and resource: "node@domain/resource", node and resource
// optional. The resource is everything after the first "/".
class Jid
{
public:
    explicit Jid(const std::string& text);
    Jid(std::string node, std::string domain, std::string resource);

    const std::string& Node() const { return node_; }
    const std::string& Domain() const { return domain_; }
    const std::string& Resource() const { return resource_; }
    std::string Bare() const;
    std::string Full() const;

private:
    std::string node_;
    std::string domain_;
    std::string resource_;
};
}
