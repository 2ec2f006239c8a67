/*
 * Pins the byte layout of edit records and the way they are read back. A record is a type byte, a
 * four-byte length with the low byte first, then the text as UTF-8 without a terminator. Records
 * follow one another in a single buffer; GetNextType looks at the next type and leaves it in
 * place, while GetAsText takes the record and moves on. Type 0 means there is nothing more to
 * read.
 */
#include "MessageEditDataObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

void Load(MessageEditDataObject& records, const Bytes& bytes)
{
    records.SetData(bytes.size(), bytes.data());
}
}

TEST(EditRecordsTest, WritersProduceTheExactRecordBytes)
{
    struct Case
    {
        wxString text;
        int type;
        Bytes expected;
    };
    const Case cases[] = {
        {wxString::FromUTF8("h\xC3\xA9"), MessageEditDataObject::TextRecord, {1, 3, 0, 0, 0, 0x68, 0xC3, 0xA9}},
        {"0101", MessageEditDataObject::EmojiRecord, {2, 4, 0, 0, 0, 0x30, 0x31, 0x30, 0x31}},
        {"", MessageEditDataObject::TextRecord, {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        MessageEditDataObject records;
        records.AppendString(c.text, c.type);
        EXPECT_EQ(records.GetBytes(), c.expected) << c.text;
        Bytes copied(records.GetDataSize());
        records.GetDataHere(copied.data());
        EXPECT_EQ(copied, c.expected);
    }
}

TEST(EditRecordsTest, ReadersWalkMixedRecordsInOrder)
{
    MessageEditDataObject written;
    written.AppendString(wxString::FromUTF8("你好"), MessageEditDataObject::TextRecord);
    written.AppendString("", MessageEditDataObject::TextRecord);
    written.AppendString("/tmp/a.png", MessageEditDataObject::LocalImageRecord);

    MessageEditDataObject read;
    Load(read, written.GetBytes());
    wxString text;
    ASSERT_EQ(read.GetNextType(), MessageEditDataObject::TextRecord);
    ASSERT_TRUE(read.GetAsText(text));
    EXPECT_EQ(text, wxString::FromUTF8("你好"));
    ASSERT_TRUE(read.GetAsText(text));
    EXPECT_EQ(text, "") << "an empty text is a real record";
    EXPECT_EQ(read.GetNextType(), MessageEditDataObject::LocalImageRecord);
    ASSERT_TRUE(read.GetAsText(text));
    EXPECT_EQ(text, "/tmp/a.png");
    EXPECT_EQ(read.GetNextType(), 0);
    EXPECT_FALSE(read.GetAsText(text));
}

TEST(EditRecordsTest, BrokenBuffersYieldNoRecordAndEndTheReading)
{
    MessageEditDataObject fourBytes;
    // A header takes five bytes, so four are refused and the cursor stays at 0.
    Load(fourBytes, {1, 0, 0, 0});
    size_t cursor = 0;
    int type = 0;
    uint32_t length = 0;
    EXPECT_FALSE(fourBytes.GetMetadata(cursor, type, length));
    EXPECT_EQ(cursor, 0u);
    EXPECT_EQ(fourBytes.GetNextType(), 0);

    // The length claims more than follows: the text is refused and nothing after it is read.
    MessageEditDataObject overlong;
    // The length says 9 but 8 bytes follow. The tail 1, 1, 0, 0, 0, 'c' would be a valid record,
    // so a reader that resumed after "ab" would wrongly return "c".
    Load(overlong, {1, 9, 0, 0, 0, 'a', 'b', 1, 1, 0, 0, 0, 'c'});
    wxString text;
    EXPECT_FALSE(overlong.GetAsText(text));
    EXPECT_EQ(overlong.GetNextType(), 0);
    EXPECT_FALSE(overlong.GetAsText(text));

    // A length above 2^31 must not wrap into a small or negative size.
    MessageEditDataObject huge;
    // As a signed 32-bit number this length is -1, and adding the five header bytes in 32 bits
    // would wrap to 4.
    Load(huge, {1, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});
    EXPECT_FALSE(huge.GetAsText(text));
}
