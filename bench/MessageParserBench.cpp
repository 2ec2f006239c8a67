// Parses a realistic mix of chat bodies and prints how many bodies per second the process-wide
// parser handles, as arriving messages are parsed (with the illegal-link answer).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/init.h>
#include <wx/string.h>

#include "Message.h"
#include "MessageParser.h"

namespace
{
// Covers plain text, emoticons, pictures, files, an order number and links to several hosts, alone
// and mixed within one body.
std::vector<wxString> BodyTemplates()
{
    return {
        wxString::FromUTF8("你好，请问这件衣服有货吗？"),
        wxString::FromUTF8("亲，在的[emo:12]，有什么可以帮您？"),
        "[img:http://img.palmora.test/upload/2026/12/13/a1b2c3d4.jpg]",
        wxString::FromUTF8("看看这个 http://shop.korvex.test/products/123456?from=im 还有吗"),
        wxString::FromUTF8("订单号：202612130001 什么时候发货"),
        wxString::FromUTF8("文件：[发票.pdf]；已完成，[http://file.korvex.test/f/9a8b7c]"),
        wxString::FromUTF8("别家更便宜 http://cheap.example.com/item/42,要不要看看[emo:3][emo:7]"),
        "http://m.korvex.test/m/detail/998877",
        wxString::FromUTF8("好的[emo:1] 谢谢 www.korvex.test/help 再见"),
        wxString::FromUTF8("[img:http://img.palmora.test/a.png][img:http://img.palmora.test/b.png]两张图"),
    };
}
}

int main(int argc, char** argv)
{
    const int bodyCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    wxInitializer wx;
    const std::vector<wxString> templates = BodyTemplates();
    // All bodies are built before the clock starts, so formatting and allocating them is not
    // measured.
    std::vector<wxString> bodies;
    bodies.reserve(bodyCount);
    // Takes the ten templates in turn and appends the index, so that no two bodies are equal:
    // index 12 takes the third template, a picture, and ends it with " 12".
    for (int index = 0; index < bodyCount; ++index)
        bodies.push_back(templates[index % templates.size()] + wxString::Format(" %d", index));

    // Fetched ahead of the clock, so any set-up done on first use stays out of the figure.
    MessageParser* parser = Message::GetParser();
    size_t parts = 0;
    size_t illegal = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const wxString& body : bodies)
    {
        const MessageParseResult result = parser->ParseBody(body);
        // The sums are printed at the end, which keeps the parse results in use and lets two runs
        // be compared: the same body count should give the same totals.
        parts += result.parts.size();
        illegal += result.hasIllegalLink ? 1 : 0;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    std::printf("message_parser_bench: %d bodies, %zu parts, %zu with illegal links, %.3f s, %.0f bodies/s\n",
                bodyCount, parts, illegal, elapsed.count(), bodyCount / elapsed.count());
    return 0;
}
