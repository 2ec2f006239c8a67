#pragma once

#include <cstdint>
#include <string>

// Where the kernel put a process's arguments, environment strings and auxiliary vector: from
// the lowest of the initial stack pointer and the starts of the argument and environment
// strings (fields 28, 48 and 50 of /proc/<pid>/stat) to the end of the stack mapping holding
// them. A dump never carries this area: the arguments and the environment may hold secrets.
// Answering what may be copied neither allocates nor calls anything, so that a signal handler
// may ask.
class ArgumentArea
{
public:
    ArgumentArea() = default;
    ArgumentArea(uint64_t start, uint64_t end);

    // The lowest of those three addresses in a /proc/<pid>/stat text; 0 when it shows none
    // (the kernel shows zeros to a reader that may not trace the process).
    static uint64_t LowestStart(const std::string& statText);

    // How many bytes of [start, start + length) may be copied from `start` on: all of them
    // below the area, none inside it, and those before it when the range reaches into it.
    uint64_t CopyableLength(uint64_t start, uint64_t length) const;

private:
    uint64_t start_ = 0;
    uint64_t end_ = 0;
};
