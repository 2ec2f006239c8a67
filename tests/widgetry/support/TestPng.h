#pragma once

#include <wx/mstream.h>
#include <wx/zstream.h>

#include <cstdint>
#include <string>

// Writes a grey PNG of any size with little memory: the rows are zeros, deflated as they are
// made, so that a picture of many megapixels is a file of a few hundred kilobytes that the
// toolkit decodes in full.
inline uint32_t TestPngCrc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline std::string TestPngChunk(const char* type, const std::string& body)
{
    auto put32 = [](std::string& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
    };
    std::string chunk;
    put32(chunk, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(type) + body;
    chunk += typed;
    put32(chunk, TestPngCrc(typed));
    return chunk;
}

inline std::string MakeTestPng(uint32_t width, uint32_t height)
{
    std::string header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((value >> shift) & 0xFF);
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey, no interlace

    wxMemoryOutputStream deflated;
    {
        wxZlibOutputStream zlib(deflated, 1, wxZLIB_ZLIB);
        const std::string row(width + 1, '\0'); // filter byte, then the pixels
        for (uint32_t y = 0; y < height; ++y)
            zlib.Write(row.data(), row.size());
    }
    std::string data(deflated.GetLength(), '\0');
    deflated.CopyTo(&data[0], data.size());
    return std::string("\x89PNG\r\n\x1a\n", 8) + TestPngChunk("IHDR", header) + TestPngChunk("IDAT", data) +
           TestPngChunk("IEND", "");
}
