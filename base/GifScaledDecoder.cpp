/*
 * Decodes the first frame of a GIF straight into a smaller picture, holding one row of full-size
 * pixels at a time. GifFindFirstFrame walks the blocks up to the first image and notes where its
 * palette and data lie. GifDecodeCodes then takes codes from GifCodeReader, expands them to
 * palette indexes and gives them to GifRowSink, which passes each finished row to the
 * PictureDownscaler. The palette and data are pointers and offsets into the caller's bytes, which
 * must stay in place until Decode returns.
 */
#include "GifScaledDecoder.h"

#include "PictureDownscaler.h"
#include "PictureLimits.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr int GifMaxCodeBits = 12;
// Codes are at most 12 bits wide, so 4096 entries cover every code the reader can return.
constexpr int GifCodes = 1 << GifMaxCodeBits;

struct GifFirstFrame
{
    wxSize size;
    // Points into the GIF's own bytes, three per colour; not owned.
    const unsigned char* palette = nullptr;
    int paletteColours = 0;
    // Palette index of the see-through colour, or -1 for none, which no pixel index can equal.
    int transparent = -1;
    bool interlaced = false;
    int codeSize = 0;
    // Offset of the first data sub-block.
    size_t data = 0;
};

int GifWord16(const unsigned char* bytes)
{
    // The low byte comes first: 0x2C 0x01 is 44 + 256 = 300.
    return bytes[0] + 256 * bytes[1];
}

size_t GifPaletteColours(unsigned char flags)
{
    // The high bit says that a table is present and the low three bits give its size: 0 means 2
    // colours, 7 means 256. The result counts colours, so callers multiply by 3 for bytes.
    return (flags & 0x80) ? (static_cast<size_t>(2) << (flags & 0x07)) : 0;
}

// Moves `at` past a chain of length-prefixed blocks and its closing zero. Answers false when the
// data ends before that zero.
bool GifSkipSubBlocks(const unsigned char* data, size_t length, size_t& at)
{
    while (at < length)
    {
        const size_t size = data[at++];
        if (size == 0)
            return true;
        if (size > length - at)
            return false;
        at += size;
    }
    return false;
}

bool GifFindFirstFrame(const unsigned char* data, size_t length, GifFirstFrame& frame)
{
    // The fixed part is 13 bytes: the signature and the screen descriptor. Being sure of them here
    // lets the fields below be read without further checks.
    if (length < 13 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return false;
    const wxSize canvas(GifWord16(data + 6), GifWord16(data + 8));
    size_t at = 13;
    const size_t globalColours = GifPaletteColours(data[10]);
    // Written as a comparison with what is left, since `at` is at most `length` here and the
    // subtraction cannot wrap.
    if (globalColours * 3 > length - at)
        return false;
    frame.palette = globalColours ? data + at : nullptr;
    frame.paletteColours = static_cast<int>(globalColours);
    at += globalColours * 3;
    while (at < length)
    {
        const unsigned char type = data[at++];
        if (type == 0x21)
        {
            // Here `at` is on the label. A graphic control block has size 4, then flags, two delay
            // bytes, the transparent index and a zero, seven bytes with the label. A later block
            // replaces an earlier one, also when it sets no transparent colour.
            if (at + 1 < length && data[at] == 0xF9 && data[at + 1] == 4 && length - at >= 7)
                frame.transparent = (data[at + 2] & 0x01) ? data[at + 5] : -1;
            ++at;
            if (!GifSkipSubBlocks(data, length, at))
                return false;
            continue;
        }
        if (type != 0x2C)
            return false;
        // Nine bytes of descriptor and at least one more, for a colour table or the code size.
        if (length - at < 10)
            return false;
        frame.size = wxSize(GifWord16(data + at + 4), GifWord16(data + at + 6));
        const unsigned char flags = data[at + 8];
        at += 9;
        if (frame.size.x == 0 || frame.size.y == 0 || frame.size.x > canvas.x || frame.size.y > canvas.y ||
            static_cast<int64_t>(frame.size.x) * frame.size.y > PictureLimits::MaxPixels)
            return false;
        frame.interlaced = (flags & 0x40) != 0;
        const size_t localColours = GifPaletteColours(flags);
        if (localColours * 3 > length - at)
            return false;
        // A table of the frame's own takes the place of the global one.
        if (localColours)
        {
            frame.palette = data + at;
            frame.paletteColours = static_cast<int>(localColours);
            at += localColours * 3;
        }
        if (at >= length)
            return false;
        frame.codeSize = data[at++];
        frame.data = at;
        // Codes start one bit wider than this, so 11 is the largest value that stays within 12
        // bits and keeps the first free code inside the tables.
        return frame.codeSize >= 1 && frame.codeSize <= 11;
    }
    return false;
}

// The rows of an interlaced GIF come in four passes: every eighth row from 0, every eighth
// from 4, every fourth from 2, every second from 1.
int GifRowOf(int index, int height, bool interlaced)
{
    if (!interlaced)
        return index;
    // For a height of 10 the passes hold 2, 1, 2 and 5 rows: 0 8, then 4, then 2 6, then 1 3 5 7
    // 9. Index 3 loses 2 and then 1, which leaves 0 in the third pass: row 2.
    const int firstPass = (height + 7) / 8;
    if (index < firstPass)
        return index * 8;
    index -= firstPass;
    const int secondPass = (height + 3) / 8;
    if (index < secondPass)
        return 4 + index * 8;
    index -= secondPass;
    const int thirdPass = (height + 1) / 4;
    if (index < thirdPass)
        return 2 + index * 4;
    index -= thirdPass;
    return 1 + index * 2;
}

// Hands out the frame's pixels row by row as RGBA.
class GifRowSink
{
public:
    // Keeps references only, so the frame and the downscaler must outlive the sink.
    GifRowSink(const GifFirstFrame& frame, PictureDownscaler& downscaler)
        : frame(frame), downscaler(downscaler), row(static_cast<size_t>(frame.size.x) * 4)
    {
    }

    // Callers must ask this before each Pixel, which itself does not check for rows past the
    // frame's height.
    bool Full() const { return rowIndex >= frame.size.y; }
    void Pixel(int index)
    {
        unsigned char* at = &row[static_cast<size_t>(column) * 4];
        // An index can exceed the palette when the code size allows more values than it has
        // colours. Such a pixel becomes transparent, and the palette is not read past its end.
        if (index == frame.transparent || index >= frame.paletteColours)
            std::memset(at, 0, 4);
        else
        {
            std::memcpy(at, frame.palette + index * 3, 3);
            at[3] = 255;
        }
        // A row is passed on only once its last pixel is in; the same buffer then serves the next
        // one.
        if (++column == frame.size.x)
        {
            AddRow();
            column = 0;
            ++rowIndex;
        }
    }

private:
    // A large target takes rows top to bottom: an interlaced frame gives it its last pass
    // alone (the odd rows), each standing for the row above it as well.
    void AddRow()
    {
        // rowIndex counts rows in the order they arrive, while y is their place in the picture.
        // The two differ only when interlaced.
        const int y = GifRowOf(rowIndex, frame.size.y, frame.interlaced);
        if (!frame.interlaced || downscaler.InAnyOrder())
            downscaler.AddRgba(y, row.data(), frame.size.x);
        else if (y % 2 == 1)
        {
            downscaler.AddRgba(y - 1, row.data(), frame.size.x);
            downscaler.AddRgba(y, row.data(), frame.size.x);
        }
    }

    const GifFirstFrame& frame;
    PictureDownscaler& downscaler;
    std::vector<unsigned char> row;
    int column = 0;
    int rowIndex = 0;
};

// Reads the LZW codes across the data sub-blocks.
class GifCodeReader
{
public:
    GifCodeReader(const unsigned char* data, size_t length, size_t at) : data(data), length(length), at(at) {}

    // -1 once the data ends.
    int Next(int bits)
    {
        // Bits are used from the lowest up: with 3-bit codes the byte 0x8C gives 4, then 1, and
        // its top two bits wait for the next byte. At most 11 bits are held when a byte is added,
        // so the 32-bit buffer has ample room.
        while (held < bits)
        {
            if (blockLeft == 0)
            {
                // A zero length closes the data. The position stays on it, so further calls keep
                // answering -1.
                if (at >= length || data[at] == 0)
                    return -1;
                blockLeft = data[at++];
            }
            if (at >= length)
                return -1;
            buffer |= static_cast<uint32_t>(data[at++]) << held;
            held += 8;
            --blockLeft;
        }
        const int code = static_cast<int>(buffer & ((1u << bits) - 1));
        buffer >>= bits;
        held -= bits;
        return code;
    }

private:
    const unsigned char* data;
    size_t length;
    size_t at;
    size_t blockLeft = 0;
    uint32_t buffer = 0;
    int held = 0;
};

// Expands the LZW codes. Each table entry is an earlier code plus one more pixel, so a string is
// read backwards by following prefix and turned round on the stack. Running out of data or meeting
// an impossible code ends the work, leaving the rows already given in place.
void GifDecodeCodes(const unsigned char* data, size_t length, const GifFirstFrame& frame, GifRowSink& sink)
{
    // A code size of 2 gives pixel values 0 to 3, clear 4, end 5, the first free code 6 and codes
    // of 3 bits to begin with.
    const int clear = 1 << frame.codeSize;
    const int end = clear + 1;
    std::array<uint16_t, GifCodes> prefix{};
    std::array<unsigned char, GifCodes> suffix{};
    // One place more than there are codes: the walk below may fill 4096, and the string's first
    // pixel comes on top.
    std::array<unsigned char, GifCodes + 1> stack{};
    for (int code = 0; code < clear; ++code)
        suffix[static_cast<size_t>(code)] = static_cast<unsigned char>(code);
    GifCodeReader reader(data, length, frame.data);
    int bits = frame.codeSize + 1;
    int next = clear + 2;
    int previous = -1;
    unsigned char first = 0;
    while (!sink.Full())
    {
        const int code = reader.Next(bits);
        if (code < 0 || code == end)
            return;
        // The old entries need no wiping, because codes above `next` are refused until they have
        // been defined again.
        if (code == clear)
        {
            bits = frame.codeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        // Straight after a clear there is no string to extend, so the code must be a plain pixel
        // value and adds no table entry.
        if (previous < 0)
        {
            if (code >= clear)
                return;
            first = static_cast<unsigned char>(code);
            sink.Pixel(code);
            previous = code;
            continue;
        }
        int walk = code;
        size_t depth = 0;
        // A code may name the entry that is about to be made: the previous string followed by its
        // own first pixel. With code size 2, the codes 4, 1, 6 give pixel 1 and then 1 1, though 6
        // is not in the table when it is read.
        if (code >= next)
        {
            if (code > next)
                return;
            stack[depth++] = first;
            walk = previous;
        }
        while (walk >= clear && depth < GifCodes)
        {
            stack[depth++] = suffix[static_cast<size_t>(walk)];
            walk = prefix[static_cast<size_t>(walk)];
        }
        if (walk >= clear)
            return;
        first = static_cast<unsigned char>(walk);
        stack[depth++] = first;
        // Full is tested for each pixel, as the last string may run past the end of the frame.
        while (depth > 0 && !sink.Full())
            sink.Pixel(stack[--depth]);
        // Once the table is full nothing is added and codes stay 12 bits wide until a clear comes.
        if (next < GifCodes)
        {
            prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(previous);
            suffix[static_cast<size_t>(next)] = first;
            ++next;
            // The width grows as soon as the next free code no longer fits: after code 7 is made,
            // `next` is 8 and codes go from 3 bits to 4.
            if (next == (1 << bits) && bits < GifMaxCodeBits)
                ++bits;
        }
        previous = code;
    }
}
}

wxImage GifScaledDecoder::Decode(const unsigned char* data, size_t length, const wxSize& bound)
{
    GifFirstFrame frame;
    // Without any palette there are no colours to give, so the result is empty as for bytes that
    // are no GIF.
    if (!GifFindFirstFrame(data, length, frame) || !frame.palette)
        return wxImage();
    PictureDownscaler downscaler(frame.size, PictureDownscaler::Fit(frame.size, bound));
    GifRowSink sink(frame, downscaler);
    GifDecodeCodes(data, length, frame, sink);
    // Called also when the codes ended early, so a file that was cut short still yields the rows
    // it had.
    return downscaler.Finish();
}
