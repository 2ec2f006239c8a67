/*
 * Scans /proc/self/maps for the mapping at or above an address. Each lookup opens the file anew
 * through a MapsLineReader on the stack, whose 1024 byte buffer the calling stack must have room
 * for, and which closes the file on return.
 */
#include "SignalSafeMaps.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// One line of the maps as far as it matters: "start-end perms ...".
struct MapsLine
{
    uint64_t start = 0;
    uint64_t end = 0;
    bool readable = false;
};

// Reads the lines one character at a time, keeping only the fields above.
class MapsLineReader
{
public:
    MapsLineReader()
        : file_(::open("/proc/self/maps", O_RDONLY | O_CLOEXEC))
    {
    }
    ~MapsLineReader()
    {
        if (file_ >= 0)
            ::close(file_);
    }
    MapsLineReader(const MapsLineReader&) = delete;
    MapsLineReader& operator=(const MapsLineReader&) = delete;

    // "7f00-7f20 r-xp ..." gives start 0x7f00, end 0x7f20 and readable true. False means that no
    // characters were left.
    bool Next(MapsLine& line)
    {
        line = MapsLine();
        int field = 0;  // 0 start, 1 end, 2 permissions, 3 the rest
        bool any = false;
        for (char c; NextCharacter(c);)
        {
            any = true;
            if (c == '\n')
                return true;
            if (field == 0 && c == '-')
                field = 1;
            else if (field == 1 && c == ' ')
                field = 2;
            else if (field == 0 || field == 1)
                AddHexDigit(field == 0 ? line.start : line.end, c);
            else if (field == 2)
            {
                // Only the first permission character matters; field 3 then skips everything up to
                // the line end.
                line.readable = c == 'r';
                field = 3;
            }
        }
        return any;
    }

private:
    static void AddHexDigit(uint64_t& value, char c)
    {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
        // "a3" gives 10, then 10 * 16 + 3 = 163.
        value = value * 16 + static_cast<uint64_t>(digit);
    }

    bool NextCharacter(char& c)
    {
        // Refills only when the buffer is used up. A line may be split between two reads, so the
        // parsing state lives in Next and not in the buffer.
        if (at_ == filled_)
        {
            ssize_t length;
            while (file_ >= 0 && (length = ::read(file_, buffer_, sizeof(buffer_))) < 0 && errno == EINTR)
            {
            }
            // file_ is tested first, because length is not set when there was no file to read.
            if (file_ < 0 || length <= 0)
                return false;
            filled_ = static_cast<size_t>(length);
            at_ = 0;
        }
        c = buffer_[at_++];
        return true;
    }

    int file_;
    char buffer_[1024];
    size_t filled_ = 0;
    size_t at_ = 0;
};
}

SignalSafeMaps::Span SignalSafeMaps::ReadableFrom(uint64_t address)
{
    MapsLineReader reader;
    Span nearestAbove;
    for (MapsLine line; reader.Next(line);)
    {
        // The end is exclusive: a mapping that ends exactly at the address does not hold it.
        if (!line.readable || line.end <= address)
            continue;
        if (line.start <= address)
            return {line.start, line.end};
        // A start of 0 stands for "none found yet". The lowest start wins, whatever the order of
        // the lines.
        if (nearestAbove.start == 0 || line.start < nearestAbove.start)
            nearestAbove = {line.start, line.end};
    }
    return nearestAbove;
}

SignalSafeMaps::Span SignalSafeMaps::MappingOf(uint64_t address)
{
    MapsLineReader reader;
    for (MapsLine line; reader.Next(line);)
        if (line.start <= address && address < line.end)
            return {line.start, line.end};
    return {};
}
