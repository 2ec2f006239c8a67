// Fuzz entry point: a chat message body as a contact may send it, through the message body
// parser and the message's own readings of it.
#include <cstddef>
#include <cstdint>

#include <wx/string.h>

#include "Message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    // Bodies arrive as UTF-8 checked by the stream parser; other bytes still make some text.
    wxString body = wxString::FromUTF8(bytes, size);
    if (body.empty())
        body = wxString::From8BitData(bytes, size);

    Message message = Message::Create(Message::Received, "buyer@im.korvex.test", "shop@im.korvex.test", body,
                                      wxDateTime::Now(), size % 2 == 0);
    message.GetContent();
    message.GetDisplayContent();
    message.HasUnsafeUrls();
    message.ReParseIllegalLink(body);
    message.SetSubject("OrderInfo");
    message.ReParseOrderPartsFrom();
    message.ReParseParts();
    return 0;
}
