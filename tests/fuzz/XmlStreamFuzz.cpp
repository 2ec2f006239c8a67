// Fuzz entry point: a server's stream fed to the stream parser in pieces of sizes the input
// chooses; every stanza it hands over is written again and must read back as one element.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "XmlStreamParser.h"
#include "XmlWriter.h"

namespace
{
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

    XmlStreamParser parser;
    parser.SetHandlers(nullptr, [](const XmlElement& stanza) { CheckRoundTrip(stanza); }, nullptr, nullptr);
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
