/*
 * Walks the blocks of a GIF without decoding pixels and notes each frame's place, size, disposal
 * and end offset. Read drives a GifReader, whose position only moves forward and never passes the
 * end of the data. CutAfter uses a frame's end offset to make a shorter GIF of the same bytes, so
 * the frame must come from a Read of that same buffer.
 */
#include "GifStructure.h"

#include <cstring>

namespace
{
constexpr unsigned char GifTrailer = 0x3B;
constexpr unsigned char GifExtension = 0x21;
constexpr unsigned char GifImage = 0x2C;
constexpr unsigned char GifGraphicControl = 0xF9;

// A cursor over the bytes that answers false instead of reading past the end.
class GifReader
{
public:
    GifReader(const unsigned char* data, size_t length) : data(data), length(length) {}

    bool AtEnd() const { return at >= length; }
    size_t Offset() const { return at; }
    bool Byte(unsigned char& value)
    {
        if (at >= length)
            return false;
        value = data[at++];
        return true;
    }
    bool Bytes(unsigned char* target, size_t count)
    {
        // Compared with the bytes left rather than added to `at`, so a huge count cannot wrap
        // round. This holds because `at` never exceeds `length`.
        if (count > length - at)
            return false;
        std::memcpy(target, data + at, count);
        at += count;
        return true;
    }
    bool Skip(size_t count)
    {
        if (count > length - at)
            return false;
        at += count;
        return true;
    }
    // Sub-blocks up to their zero terminator; a run cut short by the end of the data stops
    // there, as the decoder does.
    void SkipSubBlocks()
    {
        unsigned char size = 0;
        while (Byte(size) && size != 0)
        {
            if (!Skip(size))
            {
                // Moving to the end makes the caller's next read fail, so the walk stops there
                // with the frames found so far.
                at = length;
                return;
            }
        }
    }

private:
    const unsigned char* data;
    size_t length;
    size_t at = 0;
};

int GifWord(const unsigned char* bytes)
{
    return bytes[0] + 256 * bytes[1];
}

size_t GifColourTableBytes(unsigned char flags)
{
    // In bytes, three per colour: flags 0x87 give 3 * 256 = 768, and flags without the high bit
    // give 0.
    return (flags & 0x80) ? 3 * (static_cast<size_t>(2) << (flags & 0x07)) : 0;
}
}

bool GifStructure::Read(const unsigned char* data, size_t length, size_t maxFrames, GifStructure& structure)
{
    GifReader reader(data, length);
    unsigned char header[13];
    if (!reader.Bytes(header, sizeof header) || std::memcmp(header, "GIF", 3) != 0)
        return false;
    // Before 89a a file holds one picture: the decoder stops after the first.
    const bool animated = std::memcmp(header + 3, "89a", 3) >= 0;
    // The caller's structure is emptied here, so after a later failure it no longer holds its old
    // content and may be partly filled.
    structure = GifStructure();
    structure.canvas = wxSize(GifWord(header + 6), GifWord(header + 8));
    if (structure.canvas.x == 0 || structure.canvas.y == 0 || !reader.Skip(GifColourTableBytes(header[10])))
        return false;

    wxAnimationDisposal disposal = wxANIM_UNSPECIFIED;
    unsigned char type = 0;
    while (reader.Byte(type) && type != GifTrailer)
    {
        if (type == GifExtension)
        {
            unsigned char label = 0;
            if (!reader.Byte(label))
                break;
            if (label != GifGraphicControl)
            {
                reader.SkipSubBlocks();
                continue;
            }
            // Block size, flags, two delay bytes, transparent index and the closing zero. Bits 2
            // to 4 of the flags hold the disposal, one above the toolkit's numbering: flags 0x08
            // give 2, less 1 is wxANIM_TOBACKGROUND, and a field of 0 gives wxANIM_UNSPECIFIED.
            unsigned char control[6];
            if (!reader.Bytes(control, sizeof control))
                return false;
            // The decoder keeps the last control block for every following frame.
            disposal = static_cast<wxAnimationDisposal>(((control[1] & 0x1C) >> 2) - 1);
            continue;
        }
        // Stray bytes between blocks are passed over one at a time.
        if (type != GifImage)
            continue;
        unsigned char descriptor[9];
        // A cut-off descriptor or a bad frame size fails the whole read, even after good frames;
        // sub-blocks cut short do not.
        if (!reader.Bytes(descriptor, sizeof descriptor))
            return false;
        Frame frame;
        // Four words, low byte first: left, top, width and height. The flags byte follows them.
        frame.position = wxPoint(GifWord(descriptor), GifWord(descriptor + 2));
        frame.size = wxSize(GifWord(descriptor + 4), GifWord(descriptor + 6));
        if (frame.size.x == 0 || frame.size.x > structure.canvas.x || frame.size.y == 0 ||
            frame.size.y > structure.canvas.y)
            return false;
        unsigned char codeSize = 0;
        if (!reader.Skip(GifColourTableBytes(descriptor[8])) || !reader.Byte(codeSize) || codeSize == 0)
            return false;
        reader.SkipSubBlocks();
        frame.disposal = disposal;
        // The offset just past the frame's data, and so the length of a file that ends with this
        // frame.
        frame.end = reader.Offset();
        // Frames over the limit are counted but not stored, so frameCount may exceed
        // frames.size(), and callers can tell that something was left out.
        if (structure.frames.size() < maxFrames)
            structure.frames.push_back(frame);
        ++structure.frameCount;
        if (!animated)
            break;
    }
    // A missing trailer is no failure as long as one frame was found.
    return structure.frameCount > 0;
}

wxMemoryBuffer GifStructure::CutAfter(const wxMemoryBuffer& bytes, const Frame& last)
{
    // Header, global palette and all earlier blocks come along, since the copy starts at the first
    // byte. The one extra byte is for the trailer, which tells a decoder to stop.
    wxMemoryBuffer cut(last.end + 1);
    cut.AppendData(bytes.GetData(), last.end);
    cut.AppendByte(GifTrailer);
    return cut;
}
