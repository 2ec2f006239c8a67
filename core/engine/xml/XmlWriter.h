#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "XmlElement.h"

// Serialises elements for an XMPP stream. Every attribute value and every text is escaped, and
// characters that XML 1.0 forbids are left out, so no text a peer or user chose can change the
// structure of what is written; bytes that are not well-formed UTF-8 become U+FFFD, so the
// server never ends the stream over a text it was given. An element declares its namespace
// only where it differs from its parent's; the stream namespace is written with the "stream"
// prefix the header declares. Attributes keep their namespaces: the element written first
// declares one prefix for each namespace its tree's attributes use (the XML namespace excepted,
// whose prefix needs none), so a URI shared by many attributes is written once.
class XmlWriter
{
public:
    static std::string Write(const XmlElement& element, const std::string& contextNs = XmppNamespaces::Client);

    static std::string EscapeText(const std::string& text);
    static std::string EscapeAttribute(const std::string& value);
    // Whether the text can be written as the name of an element: an XML name in UTF-8 without
    // a colon (which would be a prefix). Names are written as they are, so a caller whose names
    // come from elsewhere checks them first.
    static bool IsName(const std::string& name);

    // The opening of a stream document: the XML declaration and <stream:stream> with the given
    // attributes after the two namespace declarations.
    static std::string StreamHeader(const std::string& defaultNs, const std::vector<XmlElement::Attribute>& attrs);
    static std::string StreamFooter();

private:
    // The prefix of each attribute namespace, by the URI's identity.
    using Prefixes = std::unordered_map<const std::string*, std::string>;

    struct OpenElement
    {
        const XmlElement* element;
        std::string name;
        // Lives in the tree being written, or is the caller's context.
        const std::string* childContext;
        std::size_t nextChild;
    };

    static void WriteTo(std::string& out, const XmlElement& element, const std::string& contextNs);
    // `declarations` are written into the tag after its own namespace.
    static void OpenTag(std::string& out, const XmlElement& element, const std::string& contextNs,
                        const std::string& declarations, const Prefixes& prefixes,
                        std::vector<OpenElement>& open);
    // Gives every attribute namespace of the tree a prefix and answers their declarations.
    static std::string NamePrefixes(const XmlElement& root, Prefixes& prefixes);
    static void WriteAttribute(std::string& out, const XmlElement::Attribute& attr, const Prefixes& prefixes);
    static std::string Escape(const std::string& text, bool attribute);
};
