/*
 * Assembles a minidump in one growing byte vector. The constructor lays down the header and a
 * zeroed directory with room for the announced streams. Append then puts data at the end and
 * answers its offset, and AddStream does the same and fills in the next directory entry. Data that
 * a stream points at must be appended before that stream, which holds its RVA. Streams beyond the
 * announced number are ignored.
 */
#include "MinidumpFile.h"

#include <cstring>

namespace
{
const uint32_t Signature = 0x504d444d;  // "MDMP"
const uint32_t FormatVersion = 0xa793;
const size_t HeaderSize = 32;
const size_t DirectoryEntrySize = 12;

void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::u16string Utf16Of(const std::string& utf8)
{
    std::u16string text;
    for (size_t i = 0; i < utf8.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and the mask below keeps its payload bits: 0xE2
        // means length 3, and 0xFF >> 4 leaves 0x2.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000)
        {
            // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which
            // gives 0xD83D and 0xDE00.
            code -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
            text.push_back(static_cast<char16_t>(code));
    }
    return text;
}
}

MinidumpFile::Data& MinidumpFile::Data::U8(uint8_t value)
{
    bytes_.push_back(value);
    return *this;
}

MinidumpFile::Data& MinidumpFile::Data::U16(uint16_t value)
{
    return U8(static_cast<uint8_t>(value)).U8(static_cast<uint8_t>(value >> 8));
}

MinidumpFile::Data& MinidumpFile::Data::U32(uint32_t value)
{
    return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
}

MinidumpFile::Data& MinidumpFile::Data::U64(uint64_t value)
{
    return U32(static_cast<uint32_t>(value)).U32(static_cast<uint32_t>(value >> 32));
}

MinidumpFile::Data& MinidumpFile::Data::Bytes(const void* bytes, size_t size)
{
    const auto* begin = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), begin, begin + size);
    return *this;
}

MinidumpFile::Data& MinidumpFile::Data::Zeros(size_t size)
{
    bytes_.insert(bytes_.end(), size, 0);
    return *this;
}

MinidumpFile::MinidumpFile(uint32_t streamCount, uint32_t timeStamp)
    : streamCount_(streamCount)
{
    Data header;
    header.U32(Signature).U32(FormatVersion).U32(streamCount).U32(HeaderSize).U32(0).U32(timeStamp).U64(0);
    bytes_ = header.Get();
    bytes_.resize(HeaderSize + streamCount * DirectoryEntrySize, 0);
}

uint32_t MinidumpFile::Append(const std::vector<uint8_t>& bytes)
{
    // Pads with zeros to a multiple of eight before the offset is taken, so a size of 45 becomes
    // 48.
    bytes_.resize((bytes_.size() + 7) & ~size_t(7), 0);
    const uint32_t rva = static_cast<uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return rva;
}

uint32_t MinidumpFile::AppendString(const std::string& utf8)
{
    const std::u16string text = Utf16Of(utf8);
    Data data;
    // The prefix counts bytes, not units, and leaves out the terminating zero.
    data.U32(static_cast<uint32_t>(text.size() * 2));
    for (char16_t unit : text)
        data.U16(unit);
    data.U16(0);
    return Append(data);
}

void MinidumpFile::AddStream(uint32_t type, const Data& data)
{
    if (streamsAdded_ == streamCount_)
        return;
    const uint32_t rva = Append(data);
    // Directory entries start right after the header: the third stream's entry lies at 32 + 2 * 12
    // = 56.
    const size_t entry = HeaderSize + streamsAdded_++ * DirectoryEntrySize;
    PutU32At(bytes_, entry, type);
    PutU32At(bytes_, entry + 4, static_cast<uint32_t>(data.Get().size()));
    PutU32At(bytes_, entry + 8, rva);
}
