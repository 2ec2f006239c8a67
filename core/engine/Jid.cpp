/*
 * Splits JID text into node, domain and resource and joins them again, leaving out the separator
 * of an empty part.
 */
#include "Jid.h"

namespace CoreXmpp
{
Jid::Jid(const std::string& text)
{
    // The slash is looked for first, so an "@" in the resource cannot be taken for the node's end:
    // "x.org/a@b" gives domain "x.org" and resource "a@b".
    const std::size_t slash = text.find('/');
    const std::string bare = text.substr(0, slash);
    if (slash != std::string::npos)
        resource_ = text.substr(slash + 1);
    const std::size_t at = bare.find('@');
    if (at == std::string::npos)
    {
        domain_ = bare;
        return;
    }
    node_ = bare.substr(0, at);
    domain_ = bare.substr(at + 1);
}

Jid::Jid(std::string node, std::string domain, std::string resource)
    : node_(std::move(node)), domain_(std::move(domain)), resource_(std::move(resource))
{
}

std::string Jid::Bare() const
{
    return node_.empty() ? domain_ : node_ + "@" + domain_;
}

std::string Jid::Full() const
{
    return resource_.empty() ? Bare() : Bare() + "/" + resource_;
}
}
