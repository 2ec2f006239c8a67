#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DumpDeadline.h"

// The mappings of a process as /proc/<pid>/maps lists them.
class MemoryMaps
{
public:
    struct Region
    {
        uint64_t start = 0;
        uint64_t end = 0;
        uint64_t offset = 0;
        std::string permissions;
        std::string path;
    };

    struct Module
    {
        uint64_t base = 0;
        uint64_t size = 0;
        std::string path;
    };

    explicit MemoryMaps(const std::string& mapsText);

    const Region* Find(uint64_t address) const;
    // The readable region holding `address`, else the nearest readable one above it (a stack
    // pointer that overflowed lies below its stack); nullptr when there is none.
    const Region* ReadableFrom(uint64_t address) const;
    // Every ELF file mapped from its start: from its offset-0 mapping to the end of the
    // mappings of the same file that follow it. Only regular files are opened, without
    // blocking, and none past the deadline.
    std::vector<Module> ElfModules(const DumpDeadline& deadline) const;

private:
    std::vector<Region> regions_;
};
