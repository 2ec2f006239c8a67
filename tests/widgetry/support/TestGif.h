#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Writes small GIF files for tests: a four-colour palette, frames placed anywhere on the
// canvas with their own delay, disposal and transparent index. The picture data is coded
// with a clear code before every pixel, which keeps the code width fixed and the coder tiny.
struct TestGifFrame
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int delayCentiseconds = 0;
    // As written in the file: 0 unspecified, 1 do not remove, 2 restore to background.
    int disposal = 0;
    int transparentIndex = -1;
    // One palette index (0 to 3) per pixel, row by row.
    std::vector<uint8_t> pixels;
};

struct TestGifColour
{
    uint8_t red, green, blue;
};

inline std::string MakeTestGif(int width, int height, const TestGifColour (&palette)[4],
                               const std::vector<TestGifFrame>& frames)
{
    std::string gif = "GIF89a";
    auto put16 = [&gif](int value) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    };
    put16(width);
    put16(height);
    gif += static_cast<char>(0x91); // global table of 4 colours
    gif += '\0';
    gif += '\0';
    for (const TestGifColour& colour : palette)
    {
        gif += static_cast<char>(colour.red);
        gif += static_cast<char>(colour.green);
        gif += static_cast<char>(colour.blue);
    }
    for (const TestGifFrame& frame : frames)
    {
        gif += "\x21\xF9\x04";
        gif += static_cast<char>((frame.disposal << 2) | (frame.transparentIndex >= 0 ? 1 : 0));
        put16(frame.delayCentiseconds);
        gif += static_cast<char>(frame.transparentIndex >= 0 ? frame.transparentIndex : 0);
        gif += '\0';

        gif += '\x2C';
        put16(frame.x);
        put16(frame.y);
        put16(frame.width);
        put16(frame.height);
        gif += '\0';

        constexpr int clearCode = 4;
        constexpr int endCode = 5;
        std::vector<uint8_t> bytes;
        uint32_t buffer = 0;
        int bits = 0;
        auto putCode = [&](int code) {
            buffer |= static_cast<uint32_t>(code) << bits;
            bits += 3;
            while (bits >= 8)
            {
                bytes.push_back(static_cast<uint8_t>(buffer & 0xFF));
                buffer >>= 8;
                bits -= 8;
            }
        };
        for (uint8_t pixel : frame.pixels)
        {
            putCode(clearCode);
            putCode(pixel);
        }
        putCode(endCode);
        if (bits > 0)
            bytes.push_back(static_cast<uint8_t>(buffer & 0xFF));

        gif += '\x02'; // minimum code size
        for (size_t start = 0; start < bytes.size(); start += 255)
        {
            const size_t length = std::min<size_t>(255, bytes.size() - start);
            gif += static_cast<char>(length);
            gif.append(reinterpret_cast<const char*>(bytes.data() + start), length);
        }
        gif += '\0';
    }
    gif += '\x3B';
    return gif;
}
