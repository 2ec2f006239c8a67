#pragma once

#include <cstdint>

// Looks up the calling process's own mappings, also from inside a signal handler: reads
// /proc/self/maps with plain system calls through a fixed buffer and allocates nothing.
class SignalSafeMaps
{
public:
    struct Span
    {
        uint64_t start = 0;
        uint64_t end = 0;
    };

    // The readable mapping that holds `address`, else the nearest readable one above it (a
    // stack pointer that overflowed lies below its stack); empty when there is none.
    static Span ReadableFrom(uint64_t address);
    // The mapping that holds `address`, readable or not; empty when none does.
    static Span MappingOf(uint64_t address);
};
