#pragma once

#include <cstdint>
#include <string>

// One written dump on its way to the platform.
struct DumpUploadJob
{
    uint32_t pid = 0;
    std::string dumpPath;
    std::string userJid;  // may be empty
};
