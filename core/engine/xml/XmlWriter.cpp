#include "XmlWriter.h"

namespace
{
const char* const ReplacementCharacter = "\xEF\xBF\xBD";

// Control characters other than tab, line feed and carriage return cannot appear in XML 1.0,
// not even as character references.
bool IsForbiddenControl(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The length of the well-formed UTF-8 sequence of a code point other than ASCII at `at`, or
// of the longest start of one there (at least 1) as a negative number. Overlong forms,
// surrogates and values above U+10FFFF are not well-formed.
int MeasureSequence(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return -1;
    for (int i = 1; i < length; ++i)
    {
        if (at + i >= text.size())
            return -i;
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (next < low || next > high)
            return -i;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// The code point of a well-formed sequence of `length` bytes.
char32_t DecodeSequence(const std::string& text, std::size_t at, int length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    char32_t point = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int i = 1; i < length; ++i)
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return point;
}

bool IsNameStart(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNamePart(char32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// U+FFFE and U+FFFF are no XML characters either.
bool IsNonCharacter(const std::string& text, std::size_t at)
{
    return text.compare(at, 3, "\xEF\xBF\xBE") == 0 || text.compare(at, 3, "\xEF\xBF\xBF") == 0;
}

// Appends the character at `at` and answers how many bytes it took: what is not well-formed
// UTF-8 becomes U+FFFD, one for each longest start of a sequence, so the peer's parser never
// sees bytes it must refuse.
std::size_t AppendCharacter(std::string& out, const std::string& text, std::size_t at)
{
    const int length = MeasureSequence(text, at);
    if (length < 0)
    {
        out += ReplacementCharacter;
        return static_cast<std::size_t>(-length);
    }
    if (!(length == 3 && IsNonCharacter(text, at)))
        out.append(text, at, static_cast<std::size_t>(length));
    return static_cast<std::size_t>(length);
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

bool XmlWriter::IsName(const std::string& name)
{
    std::size_t at = 0;
    while (at < name.size())
    {
        char32_t c = static_cast<unsigned char>(name[at]);
        int length = 1;
        if (c >= 0x80)
        {
            length = MeasureSequence(name, at);
            if (length < 0)
                return false;
            c = DecodeSequence(name, at, length);
        }
        if (!(at == 0 ? IsNameStart(c) : IsNamePart(c)))
            return false;
        at += static_cast<std::size_t>(length);
    }
    return !name.empty();
}

std::string XmlWriter::StreamHeader(const std::string& defaultNs, const std::vector<XmlElement::Attribute>& attrs)
{
    std::string out = "<?xml version='1.0'?><stream:stream xmlns=\"" + EscapeAttribute(defaultNs) +
                      "\" xmlns:stream=\"" + XmppNamespaces::Stream + "\"";
    for (const XmlElement::Attribute& attr : attrs)
        out += " " + attr.name + "=\"" + EscapeAttribute(attr.value) + "\"";
    return out + ">";
}

std::string XmlWriter::StreamFooter()
{
    return "</stream:stream>";
}

void XmlWriter::WriteTo(std::string& out, const XmlElement& element, const std::string& contextNs)
{
    // Elements whose start tag is written and whose children are not all written yet, as a list
    // rather than by recursion: a tree of any depth is written with the stack it began with.
    std::vector<OpenElement> open;
    Prefixes prefixes;
    OpenTag(out, element, contextNs, NamePrefixes(element, prefixes), prefixes, open);
    while (!open.empty())
    {
        OpenElement& innermost = open.back();
        const std::vector<XmlElement>& children = innermost.element->GetChildren();
        if (innermost.nextChild < children.size())
        {
            const XmlElement& child = children[innermost.nextChild++];
            // Taken out first: opening the child may move the list.
            const std::string& childContext = *innermost.childContext;
            OpenTag(out, child, childContext, std::string(), prefixes, open);
            continue;
        }
        out += "</" + innermost.name + ">";
        open.pop_back();
    }
}

std::string XmlWriter::NamePrefixes(const XmlElement& root, Prefixes& prefixes)
{
    std::string declarations;
    std::vector<const XmlElement*> pending{&root};
    while (!pending.empty())
    {
        const XmlElement* element = pending.back();
        pending.pop_back();
        for (const XmlElement::Attribute& attr : element->GetAttrs())
        {
            if (attr.Uri().empty() || attr.Uri() == XmppNamespaces::Xml || prefixes.count(attr.ns.get()) != 0)
                continue;
            std::string prefix = "ns" + std::to_string(prefixes.size());
            declarations += " xmlns:" + prefix + "=\"" + EscapeAttribute(attr.Uri()) + "\"";
            prefixes.emplace(attr.ns.get(), std::move(prefix));
        }
        for (const XmlElement& child : element->GetChildren())
            pending.push_back(&child);
    }
    return declarations;
}

void XmlWriter::WriteAttribute(std::string& out, const XmlElement::Attribute& attr, const Prefixes& prefixes)
{
    out += ' ';
    if (attr.Uri() == XmppNamespaces::Xml)
        out += "xml:";
    else if (!attr.Uri().empty())
        out += prefixes.at(attr.ns.get()) + ":";
    out += attr.name + "=\"" + EscapeAttribute(attr.value) + "\"";
}

void XmlWriter::OpenTag(std::string& out, const XmlElement& element, const std::string& contextNs,
                        const std::string& declarations, const Prefixes& prefixes, std::vector<OpenElement>& open)
{
    const bool streamElement = element.GetNamespace() == XmppNamespaces::Stream;
    std::string name = streamElement ? "stream:" + element.GetName() : element.GetName();
    out += "<" + name;
    // Elements read from one document share their URIs: comparing where they are first keeps
    // a long URI from being compared again for every child.
    const std::string& ns = element.GetNamespace();
    if (!streamElement && &ns != &contextNs && ns != contextNs)
        out += " xmlns=\"" + EscapeAttribute(element.GetNamespace()) + "\"";
    out += declarations;
    for (const XmlElement::Attribute& attr : element.GetAttrs())
        WriteAttribute(out, attr, prefixes);
    if (element.GetChildren().empty() && element.GetText().empty())
    {
        out += "/>";
        return;
    }
    out += ">";
    out += EscapeText(element.GetText());
    open.push_back({&element, std::move(name), streamElement ? &contextNs : &ns, 0});
}

std::string XmlWriter::Escape(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            at += AppendCharacter(out, text, at);
            continue;
        }
        ++at;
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
