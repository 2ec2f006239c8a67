/*
 * Carries history text as UTF-8 bytes under the history's clipboard format, converting from
 * wxString on the way in and back on the way out. The size and the bytes handed out include no
 * closing zero.
 */
#include "MessageHistoryDataObject.h"

#include "WidgetryTexts.h"

#include <cstring>

MessageHistoryDataObject::MessageHistoryDataObject(const wxString& text)
    : wxDataObjectSimple(wxDataFormat(WidgetryTexts::HistoryClipboardFormat))
{
    SetText(text);
}

wxString MessageHistoryDataObject::GetText() const
{
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

void MessageHistoryDataObject::SetText(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    utf8.assign(bytes.data(), bytes.length());
}

size_t MessageHistoryDataObject::GetDataSize() const
{
    return utf8.size();
}

bool MessageHistoryDataObject::GetDataHere(void* buf) const
{
    if (!utf8.empty())
        std::memcpy(buf, utf8.data(), utf8.size());
    return true;
}

bool MessageHistoryDataObject::SetData(size_t len, const void* buf)
{
    // Some senders end the text with a zero byte; it is no part of the text.
    const auto* first = static_cast<const char*>(buf);
    // The length is tested first, so a payload made of zero bytes only ends as empty text.
    while (len > 0 && first[len - 1] == '\0')
        --len;
    utf8.assign(first, len);
    return true;
}
