#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "XmppNamespaces.h"

// One XML element of a stream: a name in a namespace, attributes in the order they were set,
// child elements and text. A value type: copies are deep, except that namespace URIs, which
// never change, are shared between the elements and attributes that use them (a reader hands
// every element of one document the same URI, so a long URI costs its length once). Copying
// and destroying walk the tree with a work list of their own, so a tree of any depth never
// exhausts the stack.
class XmlElement
{
public:
    using Namespace = std::shared_ptr<const std::string>;

    // An attribute keeps its namespace: one without a namespace (null) answers to its plain
    // name, one in a namespace only to that name and that namespace, so a peer's "p:from"
    // never passes for "from".
    struct Attribute
    {
        Attribute(std::string attrName, std::string attrValue, Namespace attrNs = nullptr)
            : name(std::move(attrName)), value(std::move(attrValue)), ns(std::move(attrNs))
        {
        }

        std::string name;
        std::string value;
        Namespace ns;

        // Empty for an attribute without a namespace.
        const std::string& Uri() const;
        bool operator==(const Attribute& other) const;
    };

    explicit XmlElement(std::string name, std::string ns = XmppNamespaces::Client);
    XmlElement(std::string name, Namespace ns);
    XmlElement(const XmlElement& other);
    XmlElement(XmlElement&& other) noexcept = default;
    XmlElement& operator=(const XmlElement& other);
    XmlElement& operator=(XmlElement&& other) noexcept = default;
    ~XmlElement();

    const std::string& GetName() const { return name_; }
    const std::string& GetNamespace() const { return *ns_; }
    bool Is(const std::string& name, const std::string& ns) const;

    // Sets an attribute without a namespace: replaces the value of one already set, keeping
    // its place; appends otherwise.
    void SetAttr(const std::string& name, const std::string& value);
    // Appends without looking for the name: for a reader whose input cannot repeat a name
    // (its parser refuses duplicate attributes), so that N attributes cost N, not N².
    void AppendAttr(std::string name, std::string value, Namespace ns = nullptr);
    // The attribute without a namespace of that name; empty when it is absent.
    std::string GetAttr(const std::string& name) const;
    // The attribute of that name in that namespace ("http://www.w3.org/XML/1998/namespace"
    // for xml:lang); empty when it is absent.
    std::string GetAttr(const std::string& name, const std::string& ns) const;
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

    const Attribute* FindAttr(const std::string& name, const std::string* ns) const;

    std::string name_;
    Namespace ns_;
    std::vector<Attribute> attrs_;
    std::vector<XmlElement> children_;
    std::string text_;
};
