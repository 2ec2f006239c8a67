/*
 * Parses the text of a maps file into regions and answers address lookups from them. The regions
 * keep the order of the lines, and ReadableFrom and ElfModules depend on it: one returns the first
 * match, the other joins neighbouring regions of the same file. Of the methods, only ElfModules
 * opens files, to check that a mapped path is an ELF file.
 */
#include "MemoryMaps.h"

#include <cstring>
#include <sstream>

#include "RegularFileReader.h"

namespace
{
bool IsElfFile(const std::string& path)
{
    char magic[4] = {};
    return RegularFileReader(path).ReadAt(0, magic, sizeof(magic)) && std::memcmp(magic, "\177ELF", 4) == 0;
}
}

MemoryMaps::MemoryMaps(const std::string& mapsText)
{
    std::istringstream lines(mapsText);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        Region region;
        std::string range, device, inode;
        fields >> range >> region.permissions >> std::hex >> region.offset >> device >> inode;
        const size_t dash = range.find('-');
        if (!fields || dash == std::string::npos)
            continue;
        region.start = std::stoull(range.substr(0, dash), nullptr, 16);
        region.end = std::stoull(range.substr(dash + 1), nullptr, 16);
        // An anonymous mapping has no path; this getline then fails, the path stays empty and the
        // region is still kept.
        std::getline(fields >> std::ws, region.path);
        regions_.push_back(region);
    }
}

const MemoryMaps::Region* MemoryMaps::Find(uint64_t address) const
{
    for (const Region& region : regions_)
        if (address >= region.start && address < region.end)
            return &region;
    return nullptr;
}

const MemoryMaps::Region* MemoryMaps::ReadableFrom(uint64_t address) const
{
    // The regions come in address order.
    for (const Region& region : regions_)
        if (region.end > address && !region.permissions.empty() && region.permissions[0] == 'r')
            return &region;
    return nullptr;
}

std::vector<MemoryMaps::Module> MemoryMaps::ElfModules(const DumpDeadline& deadline) const
{
    std::vector<Module> modules;
    for (size_t i = 0; i < regions_.size() && !deadline.Passed(); ++i)
    {
        const Region& first = regions_[i];
        if (first.offset != 0 || first.path.empty() || first.path[0] != '/' || !IsElfFile(first.path))
            continue;
        Module module{first.start, first.end - first.start, first.path};
        // Following regions of the same file extend the module: 0x1000-0x2000 followed by
        // 0x2000-0x5000 gives a size of 0x4000.
        for (size_t next = i + 1; next < regions_.size() && regions_[next].path == first.path; ++next)
            module.size = regions_[next].end - module.base;
        modules.push_back(module);
    }
    return modules;
}
