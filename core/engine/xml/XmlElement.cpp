/*
 * Implements an XML element tree in which an element owns its attributes and children by value,
 * while namespace strings are shared between copies. Copying and destruction walk the tree with an
 * explicit list, because recursion on deeply nested input could exhaust the stack. Lookups are
 * linear, return the first match, and hand out pointers that hold only until the searched list
 * changes.
 */
#include "XmlElement.h"

#include <algorithm>

#include "XmlWriter.h"

const std::string& XmlElement::Attribute::Uri() const
{
    // Static, so the returned reference stays valid for an attribute without a namespace.
    static const std::string none;
    return ns ? *ns : none;
}

bool XmlElement::Attribute::operator==(const Attribute& other) const
{
    // Namespaces are compared by text, since equal ones may sit in different shared strings. Null
    // and empty count as equal here, although FindAttr tells them apart.
    return name == other.name && value == other.value && Uri() == other.Uri();
}

XmlElement::XmlElement(std::string name, std::string ns)
    : name_(std::move(name)), ns_(std::make_shared<const std::string>(std::move(ns)))
{
}

XmlElement::XmlElement(std::string name, Namespace ns)
    : name_(std::move(name)), ns_(std::move(ns))
{
}

XmlElement::XmlElement(const XmlElement& other)
    : name_(other.name_), ns_(other.ns_), attrs_(other.attrs_), text_(other.text_)
{
    // Pairs of an element copied without its children and the element it copies.
    std::vector<std::pair<XmlElement*, const XmlElement*>> pending{{this, &other}};
    // For a holding b holding c, the first pass copies b bare and queues it, the second does the
    // same for c, and the third finds no children and empties the list.
    while (!pending.empty())
    {
        auto [copy, original] = pending.back();
        pending.pop_back();
        // Reserved first: the addresses taken below must survive the later additions.
        copy->children_.reserve(original->children_.size());
        for (const XmlElement& child : original->children_)
            copy->children_.push_back(child.CopyWithoutChildren());
        for (std::size_t i = 0; i < original->children_.size(); ++i)
            pending.emplace_back(&copy->children_[i], &original->children_[i]);
    }
}

XmlElement& XmlElement::operator=(const XmlElement& other)
{
    // The full copy is made before anything here is replaced, so an element can be assigned from
    // its own descendant.
    if (this != &other)
        *this = XmlElement(other);
    return *this;
}

XmlElement::~XmlElement()
{
    // Each element taken from the list gives up its children before it goes, so no destructor
    // runs more than one level deep.
    std::vector<XmlElement> pending = std::move(children_);
    while (!pending.empty())
    {
        // Moved out before the pop, because adding its children may reallocate the list.
        XmlElement last = std::move(pending.back());
        pending.pop_back();
        for (XmlElement& child : last.children_)
            pending.push_back(std::move(child));
        // Only moved-from shells are left; clearing them gives the destructor of last nothing to
        // walk.
        last.children_.clear();
    }
}

XmlElement XmlElement::CopyWithoutChildren() const
{
    XmlElement copy(name_, ns_);
    copy.attrs_ = attrs_;
    copy.text_ = text_;
    return copy;
}

bool XmlElement::Is(const std::string& name, const std::string& ns) const
{
    return name_ == name && *ns_ == ns;
}

const XmlElement::Attribute* XmlElement::FindAttr(const std::string& name, const std::string* ns) const
{
    for (const Attribute& attr : attrs_)
    {
        // A null ns asks for an attribute without a namespace, not for one in any namespace:
        // looking up "lang" this way does not find xml:lang.
        const bool sameNamespace = ns == nullptr ? attr.ns == nullptr : attr.ns != nullptr && *attr.ns == *ns;
        if (attr.name == name && sameNamespace)
            return &attr;
    }
    return nullptr;
}

void XmlElement::SetAttr(const std::string& name, const std::string& value)
{
    // Only an attribute without a namespace is replaced, and it keeps its place in the order.
    auto found = std::find_if(attrs_.begin(), attrs_.end(),
                              [&name](const Attribute& attr) { return attr.ns == nullptr && attr.name == name; });
    if (found != attrs_.end())
        found->value = value;
    else
        attrs_.push_back({name, value, nullptr});
}

void XmlElement::AppendAttr(std::string name, std::string value, Namespace ns)
{
    // Unlike SetAttr, this does not look for an existing attribute; if one is repeated, lookups
    // see the first.
    attrs_.push_back({std::move(name), std::move(value), std::move(ns)});
}

std::string XmlElement::GetAttr(const std::string& name) const
{
    // A missing attribute and an empty one both read as empty; HasAttr tells them apart.
    const Attribute* found = FindAttr(name, nullptr);
    return found ? found->value : std::string();
}

std::string XmlElement::GetAttr(const std::string& name, const std::string& ns) const
{
    const Attribute* found = FindAttr(name, &ns);
    return found ? found->value : std::string();
}

bool XmlElement::HasAttr(const std::string& name) const
{
    return FindAttr(name, nullptr) != nullptr;
}

XmlElement& XmlElement::AddChild(XmlElement child)
{
    children_.push_back(std::move(child));
    // The reference points into the child vector, so a later AddChild on this element may
    // invalidate it.
    return children_.back();
}

XmlElement& XmlElement::AddChild(const std::string& name, const std::string& ns)
{
    return AddChild(XmlElement(name, ns));
}

const XmlElement* XmlElement::FirstChild(const std::string& name, const std::string& ns) const
{
    for (const XmlElement& child : children_)
    {
        if (child.Is(name, ns))
            return &child;
    }
    return nullptr;
}

const XmlElement* XmlElement::FirstElement() const
{
    return children_.empty() ? nullptr : &children_.front();
}

std::string XmlElement::Str() const
{
    return XmlWriter::Write(*this);
}
