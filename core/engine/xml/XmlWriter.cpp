#include "XmlWriter.h"

namespace
{
// Control characters other than tab, line feed and carriage return cannot appear in XML 1.0,
// not even as character references.
bool IsForbiddenControl(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}
}

std::string XmlWriter::Write(const XmlElement& element, const std::string& contextNs)
{
    std::string out;
    WriteTo(out, element, contextNs);
    return out;
}

std::string XmlWriter::EscapeText(const std::string& text)
{
    return Escape(text, false);
}

std::string XmlWriter::EscapeAttribute(const std::string& value)
{
    return Escape(value, true);
}

std::string XmlWriter::StreamHeader(const std::string& defaultNs, const std::vector<XmlElement::Attribute>& attrs)
{
    std::string out = "<?xml version='1.0'?><stream:stream xmlns=\"" + EscapeAttribute(defaultNs) +
                      "\" xmlns:stream=\"" + XmppNamespaces::Stream + "\"";
    for (const XmlElement::Attribute& attr : attrs)
        out += " " + attr.first + "=\"" + EscapeAttribute(attr.second) + "\"";
    return out + ">";
}

std::string XmlWriter::StreamFooter()
{
    return "</stream:stream>";
}

void XmlWriter::WriteTo(std::string& out, const XmlElement& element, const std::string& contextNs)
{
    const bool streamElement = element.GetNamespace() == XmppNamespaces::Stream;
    const std::string name = streamElement ? "stream:" + element.GetName() : element.GetName();
    const std::string& childContext = streamElement ? contextNs : element.GetNamespace();
    out += "<" + name;
    if (!streamElement && element.GetNamespace() != contextNs)
        out += " xmlns=\"" + EscapeAttribute(element.GetNamespace()) + "\"";
    for (const XmlElement::Attribute& attr : element.GetAttrs())
        out += " " + attr.first + "=\"" + EscapeAttribute(attr.second) + "\"";
    if (element.GetChildren().empty() && element.GetText().empty())
    {
        out += "/>";
        return;
    }
    out += ">";
    out += EscapeText(element.GetText());
    for (const XmlElement& child : element.GetChildren())
        WriteTo(out, child, childContext);
    out += "</" + name + ">";
}

std::string XmlWriter::Escape(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\'': out += attribute ? "&apos;" : "'"; break;
        // Parsers normalise these in attribute values (and a carriage return everywhere), so
        // they travel as references to arrive unchanged.
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += "&#13;"; break;
        default:
            if (!IsForbiddenControl(static_cast<unsigned char>(c)))
                out += c;
        }
    }
    return out;
}
