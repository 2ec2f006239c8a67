#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The GNU build id of an ELF file on disk (the note "GNU" of type 3); empty when it has none.
class ElfBuildId
{
public:
    static std::vector<uint8_t> Read(const std::string& path);
};
