#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a minidump being assembled: header, stream directory and the data the streams
// point at by offset ("RVA"). Little-endian, as the format is.
class MinidumpFile
{
public:
    // Appends little-endian fields to a piece of stream data.
    class Data
    {
    public:
        Data& U8(uint8_t value);
        Data& U16(uint16_t value);
        Data& U32(uint32_t value);
        Data& U64(uint64_t value);
        Data& Bytes(const void* bytes, size_t size);
        Data& Zeros(size_t size);
        const std::vector<uint8_t>& Get() const { return bytes_; }

    private:
        std::vector<uint8_t> bytes_;
    };

    MinidumpFile(uint32_t streamCount, uint32_t timeStamp);

    // Appends data (8-byte aligned) and answers its RVA.
    uint32_t Append(const std::vector<uint8_t>& bytes);
    uint32_t Append(const Data& data) { return Append(data.Get()); }
    // A length-prefixed UTF-16 string, as names and texts are kept; answers its RVA.
    uint32_t AppendString(const std::string& utf8);
    void AddStream(uint32_t type, const Data& data);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    uint32_t streamCount_;
    uint32_t streamsAdded_ = 0;
    std::vector<uint8_t> bytes_;
};
