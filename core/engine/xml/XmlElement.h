#pragma once

#include <string>
#include <utility>
#include <vector>

#include "XmppNamespaces.h"

// One XML element of a stream: a name in a namespace, attributes in the order they were set,
// child elements and text. A value type: copies are deep. Copying and destroying walk the tree
// with a work list of their own, so a tree of any depth never exhausts the stack.
class XmlElement
{
public:
    using Attribute = std::pair<std::string, std::string>;

    explicit XmlElement(std::string name, std::string ns = XmppNamespaces::Client);
    XmlElement(const XmlElement& other);
    XmlElement(XmlElement&& other) noexcept = default;
    XmlElement& operator=(const XmlElement& other);
    XmlElement& operator=(XmlElement&& other) noexcept = default;
    ~XmlElement();

    const std::string& GetName() const { return name_; }
    const std::string& GetNamespace() const { return ns_; }
    bool Is(const std::string& name, const std::string& ns) const;

    // Replaces the value of an attribute already set, keeping its place; appends otherwise.
    void SetAttr(const std::string& name, const std::string& value);
    // Appends without looking for the name: for a reader whose input cannot repeat a name
    // (an XML parser refuses duplicate attributes), so that N attributes cost N, not N².
    void AppendAttr(std::string name, std::string value);
    void ReserveAttrs(std::size_t count) { attrs_.reserve(count); }
    // Empty when the attribute is absent.
    std::string GetAttr(const std::string& name) const;
    bool HasAttr(const std::string& name) const;
    const std::vector<Attribute>& GetAttrs() const { return attrs_; }

    // The reference stays valid until the next child is added to this element.
    XmlElement& AddChild(XmlElement child);
    XmlElement& AddChild(const std::string& name, const std::string& ns = XmppNamespaces::Client);
    const std::vector<XmlElement>& GetChildren() const { return children_; }
    // Null when there is none.
    const XmlElement* FirstChild(const std::string& name, const std::string& ns) const;
    const XmlElement* FirstElement() const;

    void SetText(std::string text) { text_ = std::move(text); }
    void AppendText(const std::string& text) { text_ += text; }
    const std::string& GetText() const { return text_; }

    // The element as the writer serialises it inside a "jabber:client" stream.
    std::string Str() const;

private:
    // Everything but the children.
    XmlElement CopyWithoutChildren() const;

    std::string name_;
    std::string ns_;
    std::vector<Attribute> attrs_;
    std::vector<XmlElement> children_;
    std::string text_;
};
