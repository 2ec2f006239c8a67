// Fuzz entry point: a server's stream fed to the stream parser in pieces of sizes the input
// chooses; every stanza it hands over is written again and must read back as one element, and
// its names must be those that Expat's own namespace processing reads from the same input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <expat.h>

#include "XmlStreamParser.h"
#include "XmlWriter.h"

namespace
{
// A name as namespace URI and local name, plus the value for an attribute.
using ReadName = std::tuple<std::string, std::string, std::string>;

// One element: its own name, then its attributes in order.
using ReadElement = std::vector<ReadName>;

const char ExpatSeparator = '\x01';

void CheckRoundTrip(const XmlElement& stanza)
{
    XmlStreamParser reader;
    int stanzas = 0;
    bool failed = false;
    reader.SetHandlers(nullptr, [&stanzas](const XmlElement&) { ++stanzas; }, nullptr,
                       [&failed](const std::string&) { failed = true; });
    const std::string written = XmlWriter::StreamHeader(XmppNamespaces::Client, {}) + XmlWriter::Write(stanza);
    reader.Feed(written.data(), written.size());
    // What the writer makes of any element must be one well-formed stanza.
    if (failed || stanzas != 1)
        std::abort();
}

// The elements of each stanza in document order, as Expat expands their names: the oracle
// for the stream parser's own resolution.
class ExpatOracle
{
public:
    explicit ExpatOracle(const std::string& stream)
    {
        XML_Parser parser = XML_ParserCreateNS("UTF-8", ExpatSeparator);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &ExpatOracle::OnStart, &ExpatOracle::OnEnd);
        XML_Parse(parser, stream.data(), static_cast<int>(stream.size()), XML_TRUE);
        XML_ParserFree(parser);
    }

    // Only stanzas that Expat finished are known.
    const std::vector<ReadElement>* Stanza(std::size_t index) const
    {
        return index < finished_ ? &stanzas_[index] : nullptr;
    }

private:
    static ReadName Split(const char* name, const char* value)
    {
        const std::string whole(name);
        const std::size_t at = whole.find(ExpatSeparator);
        if (at == std::string::npos)
            return {std::string(), whole, value};
        return {whole.substr(0, at), whole.substr(at + 1), value};
    }

    static void OnStart(void* data, const char* name, const char** attrs)
    {
        auto* self = static_cast<ExpatOracle*>(data);
        if (++self->depth_ < 2)
            return;
        if (self->depth_ == 2)
            self->stanzas_.emplace_back();
        ReadElement element{Split(name, "")};
        if (std::get<0>(element[0]).empty())
            std::get<0>(element[0]) = XmppNamespaces::Client;
        for (int i = 0; attrs[i]; i += 2)
            element.push_back(Split(attrs[i], attrs[i + 1]));
        self->stanzas_.back().push_back(std::move(element));
    }

    static void OnEnd(void* data, const char*)
    {
        auto* self = static_cast<ExpatOracle*>(data);
        if (self->depth_-- == 2)
            ++self->finished_;
    }

    std::vector<std::vector<ReadElement>> stanzas_;
    std::size_t finished_ = 0;
    int depth_ = 0;
};

std::vector<ReadElement> ReadElements(const XmlElement& stanza)
{
    std::vector<ReadElement> elements;
    std::vector<const XmlElement*> pending{&stanza};
    while (!pending.empty())
    {
        const XmlElement* element = pending.back();
        pending.pop_back();
        ReadElement read{{element->GetNamespace(), element->GetName(), std::string()}};
        for (const XmlElement::Attribute& attr : element->GetAttrs())
            read.emplace_back(attr.Uri(), attr.name, attr.value);
        elements.push_back(std::move(read));
        for (auto child = element->GetChildren().rbegin(); child != element->GetChildren().rend(); ++child)
            pending.push_back(&*child);
    }
    return elements;
}

// Every name of the stanza, attributes with their namespaces, is what the input says.
void CheckNames(const XmlElement& stanza, const std::vector<ReadElement>* expected)
{
    if (expected != nullptr && ReadElements(stanza) != *expected)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the piece sizes, the rest is the stream.
    const std::size_t first = data[0] + 1;
    const std::size_t second = data[1] * 31 + 1;
    const char* stream = reinterpret_cast<const char*>(data + 2);
    const std::size_t length = size - 2;

    const ExpatOracle oracle(std::string(stream, length));
    std::size_t stanzas = 0;
    XmlStreamParser parser;
    parser.SetHandlers(nullptr,
                       [&](const XmlElement& stanza) {
                           CheckRoundTrip(stanza);
                           CheckNames(stanza, oracle.Stanza(stanzas++));
                       },
                       nullptr, nullptr);
    parser.SetSkipHandler([&stanzas](const std::string&) { ++stanzas; });
    std::size_t at = 0;
    for (int turn = 0; at < length; ++turn)
    {
        const std::size_t piece = std::min(turn % 2 == 0 ? first : second, length - at);
        if (!parser.Feed(stream + at, piece))
            break;
        at += piece;
    }
    return 0;
}
