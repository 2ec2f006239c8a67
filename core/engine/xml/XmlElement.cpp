#include "XmlElement.h"

#include <algorithm>

#include "XmlWriter.h"

XmlElement::XmlElement(std::string name, std::string ns)
    : name_(std::move(name)), ns_(std::move(ns))
{
}

bool XmlElement::Is(const std::string& name, const std::string& ns) const
{
    return name_ == name && ns_ == ns;
}

void XmlElement::SetAttr(const std::string& name, const std::string& value)
{
    auto found = std::find_if(attrs_.begin(), attrs_.end(),
                              [&name](const Attribute& attr) { return attr.first == name; });
    if (found != attrs_.end())
        found->second = value;
    else
        attrs_.emplace_back(name, value);
}

std::string XmlElement::GetAttr(const std::string& name) const
{
    for (const Attribute& attr : attrs_)
    {
        if (attr.first == name)
            return attr.second;
    }
    return std::string();
}

bool XmlElement::HasAttr(const std::string& name) const
{
    return std::any_of(attrs_.begin(), attrs_.end(),
                       [&name](const Attribute& attr) { return attr.first == name; });
}

XmlElement& XmlElement::AddChild(XmlElement child)
{
    children_.push_back(std::move(child));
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
