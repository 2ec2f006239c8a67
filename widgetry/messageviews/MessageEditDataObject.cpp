/*
 * Packs the selected parts of the editor into one byte buffer and reads them back record by
 * record. Appending adds whole records at the end. After SetData a reader asks GetNextType what
 * comes next and calls GetAsText or GetBitmap, which move the shared cursor past that record.
 * Lengths are checked against the bytes left before a payload is touched.
 */
#include "MessageEditDataObject.h"

#include "PastedPicture.h"
#include "WidgetryTexts.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cstring>
#include <new>

namespace
{
// Reserved up front so that small copies do not move the buffer while it grows.
constexpr size_t EditRecordReservation = 10240;
}

MessageEditDataObject::MessageEditDataObject() : wxDataObjectSimple(wxDataFormat(WidgetryTexts::EditClipboardFormat))
{
    bytes.reserve(EditRecordReservation);
}

void MessageEditDataObject::AppendString(const wxString& text, int type)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The length counts UTF-8 bytes, not characters: "é" has a length of 2.
    AppendRecord(type, utf8.data(), utf8.length());
}

void MessageEditDataObject::AppendBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return;
    wxMemoryOutputStream stream;
    if (!bitmap.ConvertToImage().SaveFile(stream, wxBITMAP_TYPE_BMP))
        return;
    std::vector<unsigned char> encoded(stream.GetLength());
    stream.CopyTo(encoded.data(), encoded.size());
    AppendRecord(ImageRecord, encoded.data(), encoded.size());
}

void MessageEditDataObject::AppendRecord(int type, const void* payload, size_t length)
{
    // The length field has four bytes, so a longer payload is left out whole.
    if (length > UINT32_MAX)
        return;
    const size_t start = bytes.size();
    try
    {
        bytes.resize(start + HeaderSize + length);
    }
    catch (const std::bad_alloc&)
    {
        // A record goes in whole or not at all: when memory runs out, the earlier records stay as
        // they were.
        bytes.resize(start);
        return;
    }
    bytes[start] = static_cast<unsigned char>(type);
    const auto value = static_cast<uint32_t>(length);
    // Lowest byte first: a length of 300 is written as 44, 1, 0, 0, and the text "AB" becomes 1,
    // 2, 0, 0, 0, 65, 66.
    for (size_t i = 0; i < 4; ++i)
        bytes[start + 1 + i] = static_cast<unsigned char>(value >> (8 * i));
    if (length > 0)
        std::memcpy(bytes.data() + start + HeaderSize, payload, length);
}

int MessageEditDataObject::GetNextType() const
{
    // The first test keeps the unsigned subtraction from wrapping when the cursor is at the end.
    if (cursor >= bytes.size() || bytes.size() - cursor < HeaderSize)
        return 0;
    return bytes[cursor];
}

bool MessageEditDataObject::GetMetadata(size_t& at, int& type, uint32_t& length) const
{
    if (at >= bytes.size() || bytes.size() - at < HeaderSize)
        return false;
    type = bytes[at];
    length = 0;
    for (size_t i = 0; i < 4; ++i)
        length |= static_cast<uint32_t>(bytes[at + 1 + i]) << (8 * i);
    at += HeaderSize;
    return true;
}

bool MessageEditDataObject::ReadPayloadBounds(uint32_t& length)
{
    int type = 0;
    if (!GetMetadata(cursor, type, length))
        return false;
    if (bytes.size() - cursor < length)
    {
        // A payload running past the end ends the reading: nothing after it is a record.
        cursor = bytes.size();
        return false;
    }
    return true;
}

bool MessageEditDataObject::GetAsText(wxString& text)
{
    uint32_t length = 0;
    if (!ReadPayloadBounds(length))
        return false;
    text = wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data() + cursor), length);
    cursor += length;
    return true;
}

bool MessageEditDataObject::GetBitmap(wxBitmap& bitmap)
{
    uint32_t length = 0;
    if (!ReadPayloadBounds(length))
        return false;
    wxMemoryBuffer payload(length);
    payload.AppendData(bytes.data() + cursor, length);
    // The cursor moves on before decoding, so a picture that cannot be used is skipped and the
    // next record is still readable.
    cursor += length;
    // Any program can offer this format: the payload's header is read before it is decoded.
    const PastedPicture picture = PastedPicture::StillFromBytes(payload);
    if (!picture.IsStill())
        return false;
    bitmap = wxBitmap(picture.still);
    return true;
}

size_t MessageEditDataObject::GetDataSize() const
{
    return bytes.size();
}

bool MessageEditDataObject::GetDataHere(void* buf) const
{
    if (!bytes.empty())
        std::memcpy(buf, bytes.data(), bytes.size());
    return true;
}

bool MessageEditDataObject::SetData(size_t len, const void* buf)
{
    try
    {
        const auto* first = static_cast<const unsigned char*>(buf);
        bytes.assign(first, first + len);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // New bytes are read from their first record, wherever the last reading stopped.
    cursor = 0;
    return true;
}
