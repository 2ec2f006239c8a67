/*
 * Resolves the prefixes of a start tag against the declarations in force and builds the tag's
 * XmlElement. Open collects the tag's own declarations, records them in levels_ and in the
 * per-prefix stacks of bound_, then resolves the element and attribute names. CloseTo pops both
 * together, so the two must hold the same bindings. interned_ gives equal URIs one address, which
 * the duplicate check in AddAttributes relies on.
 */
#include "XmlNamespaceScope.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
const char* const XmlnsUri = "http://www.w3.org/2000/xmlns/";
const std::size_t XmlnsLength = 5;
}

XmlNamespaceScope::XmlNamespaceScope(const std::string& undeclaredNs)
    : undeclared_(std::make_shared<const std::string>(undeclaredNs)),
      xml_(std::make_shared<const std::string>(XmppNamespaces::Xml))
{
}

std::optional<XmlElement> XmlNamespaceScope::Open(const char* qname, const char** attrs, std::string& error)
{
    std::vector<Binding> level;
    // Declarations come before any name is resolved, since a tag p:a may itself carry xmlns:p.
    // They stay in a local list until all have passed, so a refused one leaves nothing to undo.
    for (int i = 0; attrs[i]; i += 2)
    {
        if (IsDeclaration(attrs[i]) && !Declare(attrs[i], attrs[i + 1], level, error))
            return std::nullopt;
    }
    for (Binding& binding : level)
        bound_[binding.prefix].push_back(binding.uri);
    levels_.push_back(std::move(level));

    std::string prefix;
    std::string local;
    const Namespace* ns = nullptr;
    if (!SplitQName(qname, prefix, local))
        error = "an element name is not a qualified name";
    else if ((ns = Lookup(prefix)) == nullptr)
        error = "an element prefix is not declared";
    else
    {
        // A null URI here comes from xmlns="", which puts the element back in the undeclared
        // namespace.
        XmlElement element(std::move(local), *ns ? *ns : undeclared_);
        if (AddAttributes(attrs, element, error))
            return element;
    }
    // The level was pushed before the names were resolved, so a failure has to take it off again.
    CloseTo(levels_.size() - 1);
    return std::nullopt;
}

bool XmlNamespaceScope::Declare(const char* name, const char* value, std::vector<Binding>& level,
                                std::string& error)
{
    // Index 5 ends "xmlns" but is the colon of "xmlns:p", whose prefix starts at index 6.
    const bool isDefault = name[XmlnsLength] == '\0';
    const std::string prefix = isDefault ? std::string() : std::string(name + XmlnsLength + 1);
    // Compared with the prefix in both directions below, so making the XML namespace the default
    // one is refused as well.
    const bool xmlUri = std::strcmp(value, XmppNamespaces::Xml) == 0;
    if (!isDefault && (prefix.empty() || prefix.find(':') != std::string::npos))
        error = "a namespace prefix is not a name";
    else if (prefix == "xmlns" || std::strcmp(value, XmlnsUri) == 0)
        error = "the xmlns prefix and namespace cannot be declared";
    else if ((prefix == "xml") != xmlUri)
        error = "the xml prefix and namespace belong to each other only";
    else if (!isDefault && *value == '\0')
        error = "a namespace prefix cannot be undeclared";
    else
    {
        // "xml" is bound already and for good.
        if (prefix != "xml")
            level.push_back({prefix, *value == '\0' ? nullptr : Intern(value)});
        return true;
    }
    return false;
}

bool XmlNamespaceScope::AddAttributes(const char** attrs, XmlElement& element, std::string& error) const
{
    // The namespaced attributes, to find two that read alike: interned URIs compare by address.
    std::vector<std::pair<const std::string*, std::string>> qualified;
    for (int i = 0; attrs[i]; i += 2)
    {
        if (IsDeclaration(attrs[i]))
            continue;
        std::string prefix;
        std::string local;
        if (!SplitQName(attrs[i], prefix, local))
        {
            error = "an attribute name is not a qualified name";
            return false;
        }
        if (prefix.empty())
        {
            element.AppendAttr(std::move(local), attrs[i + 1]);
            continue;
        }
        const Namespace* ns = Lookup(prefix);
        if (ns == nullptr)
        {
            error = "an attribute prefix is not declared";
            return false;
        }
        // Catches p:a beside q:a when p and q are bound to one URI. The name is copied because the
        // next line moves from it.
        qualified.emplace_back(ns->get(), local);
        element.AppendAttr(std::move(local), attrs[i + 1], *ns);
    }
    // Sorting puts equal pairs side by side, which avoids comparing every attribute with every
    // other.
    std::sort(qualified.begin(), qualified.end());
    if (std::adjacent_find(qualified.begin(), qualified.end()) != qualified.end())
    {
        error = "two attributes have the same name in the same namespace";
        return false;
    }
    return true;
}

const XmlNamespaceScope::Namespace* XmlNamespaceScope::Lookup(const std::string& prefix) const
{
    if (prefix == "xml")
        return &xml_;
    const auto found = bound_.find(prefix);
    // back() is valid because CloseTo erases a prefix whose last binding goes.
    if (found != bound_.end())
        return &found->second.back();
    return prefix.empty() ? &undeclared_ : nullptr;
}

void XmlNamespaceScope::CloseTo(std::size_t levels)
{
    while (levels_.size() > levels)
    {
        for (const Binding& binding : levels_.back())
        {
            // Each binding of a level was pushed by Open, so the prefix is found. With "u" bound
            // outside and "v" inside, closing the inner level makes "u" current again.
            const auto found = bound_.find(binding.prefix);
            found->second.pop_back();
            if (found->second.empty())
                bound_.erase(found);
        }
        levels_.pop_back();
    }
}

void XmlNamespaceScope::ForgetUndeclared()
{
    // Rebuilt from the open bindings, so a URI still in force keeps its address. Elements already
    // handed out hold their own share of a forgotten URI.
    interned_.clear();
    for (const auto& [prefix, uris] : bound_)
    {
        for (const Namespace& uri : uris)
        {
            if (uri)
                interned_.emplace(*uri, uri);
        }
    }
}

XmlNamespaceScope::Namespace XmlNamespaceScope::Intern(const char* uri)
{
    const auto found = interned_.find(std::string_view(uri));
    if (found != interned_.end())
        return found->second;
    Namespace shared = std::make_shared<const std::string>(uri);
    // The key views the shared string, which the same entry keeps alive, and not the caller's
    // buffer.
    interned_.emplace(*shared, shared);
    return shared;
}

bool XmlNamespaceScope::IsDeclaration(const char* name)
{
    // A shorter name already differs within the first five characters, so index 5 is read only
    // when it exists.
    return std::strncmp(name, "xmlns", XmlnsLength) == 0 && (name[XmlnsLength] == '\0' || name[XmlnsLength] == ':');
}

bool XmlNamespaceScope::SplitQName(const char* qname, std::string& prefix, std::string& local)
{
    // Without a colon the prefix is left untouched, so callers pass an empty one. "a:b" splits;
    // ":b", "a:" and "a:b:c" are refused.
    const char* colon = std::strchr(qname, ':');
    if (colon == nullptr)
    {
        local = qname;
        return *qname != '\0';
    }
    prefix.assign(qname, colon);
    local = colon + 1;
    return !prefix.empty() && !local.empty() && local.find(':') == std::string::npos;
}
