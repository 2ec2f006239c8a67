#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "XmlElement.h"

// The namespace declarations in force at each open level of a document, for a reader that
// resolves names itself rather than letting Expat expand them. Expat's expanded names copy a
// URI into every tag's name and every namespaced attribute's, so a 60,000-byte URI under
// 15,000 empty children cost hundreds of megabytes; here each declaration's URI is held once
// (the same URI declared twice in one stanza is the same object) and every element and
// attribute in its scope shares it, so what a tag costs follows the tag's own length.
//
// An attribute keeps its namespace: without a prefix it has none, whatever the default
// namespace; "xml:" gives the XML namespace. What namespaces 1.0 forbids is refused: an
// unbound prefix, undeclaring a prefix, binding "xmlns" or misusing "xml", a name with more than
// one colon, and two attributes of one tag with the same name in the same namespace.
class XmlNamespaceScope
{
public:
    // `undeclaredNs` is the namespace of an element in no declared namespace.
    explicit XmlNamespaceScope(const std::string& undeclaredNs);

    // Opens a level with the declarations among a start tag's attributes (Expat's list of
    // names and values, ending with a null name) and answers the tag's element with its names
    // resolved. Nothing, with no level opened and `error` set, when the tag is not
    // namespace-well-formed.
    std::optional<XmlElement> Open(const char* qname, const char** attrs, std::string& error);
    // Closes levels until `levels` remain open.
    void CloseTo(std::size_t levels);
    std::size_t Levels() const { return levels_.size(); }
    // Forgets every URI no open level declares: between stanzas, so that what one stanza
    // declared is freed with it.
    void ForgetUndeclared();

private:
    using Namespace = XmlElement::Namespace;

    struct Binding
    {
        std::string prefix;
        // Null for an undeclared default namespace (xmlns="").
        Namespace uri;
    };

    bool Declare(const char* name, const char* value, std::vector<Binding>& level, std::string& error);
    bool AddAttributes(const char** attrs, XmlElement& element, std::string& error) const;
    // Null when the prefix is not bound; the default namespace for the empty prefix.
    const Namespace* Lookup(const std::string& prefix) const;
    Namespace Intern(const char* uri);
    static bool IsDeclaration(const char* name);
    // Splits "prefix:local"; false when the name has an empty part or a second colon.
    static bool SplitQName(const char* qname, std::string& prefix, std::string& local);

    Namespace undeclared_;
    Namespace xml_;
    // The declarations of each open level, innermost last.
    std::vector<std::vector<Binding>> levels_;
    // Each prefix's bindings, innermost last.
    std::unordered_map<std::string, std::vector<Namespace>> bound_;
    // Keyed by the text each one holds.
    std::unordered_map<std::string_view, Namespace> interned_;
};
