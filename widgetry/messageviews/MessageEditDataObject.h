#pragma once

#include <wx/bitmap.h>
#include <wx/dataobj.h>

#include <cstdint>
#include <vector>

// The editor's own clipboard format: a plain run of records, each a type byte, a 4-byte
// little-endian payload length and the payload. Another instance of the client reads the same
// bytes, so the length is a fixed-width little-endian number whatever the build.
class MessageEditDataObject : public wxDataObjectSimple
{
public:
    enum RecordType : unsigned char
    {
        TextRecord = 1,
        EmojiRecord = 2,
        ImageRecord = 3,
        RemoteImageRecord = 4,
        LocalImageRecord = 5,
    };

    MessageEditDataObject();

    void AppendString(const wxString& text, int type);
    void AppendBitmap(const wxBitmap& bitmap);

    // 0 at the end of the records and where a header no longer fits.
    int GetNextType() const;
    // Reads the header at the cursor; a header that does not fit leaves the cursor in place.
    bool GetMetadata(size_t& cursor, int& type, uint32_t& length) const;
    bool GetAsText(wxString& text);
    bool GetBitmap(wxBitmap& bitmap);

    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    bool SetData(size_t len, const void* buf) override;

    const std::vector<unsigned char>& GetBytes() const { return bytes; }

private:
    static constexpr size_t HeaderSize = 5;

    void AppendRecord(int type, const void* payload, size_t length);
    // Reads the header and checks that its payload fits; the cursor then stands on the payload.
    bool ReadPayloadBounds(uint32_t& length);

    std::vector<unsigned char> bytes;
    size_t cursor = 0;
};
