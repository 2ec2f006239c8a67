/*
 * Moves entry text in and out of a message's fixed-size fields, cutting and zero-filling on the
 * way in and bounding the reads on the way out.
 */
#include "CrashMessages.h"

#include <algorithm>
#include <cstring>

namespace CrashMessages
{
void CopyEntryText(char (&field)[EntryTextSize], const char* text, size_t length)
{
    // With length 70, kept starts at 63; if text[63] continues a character begun at 62, kept drops
    // to 62.
    size_t kept = std::min(length, EntryTextSize - 1);
    // A continuation byte (10xxxxxx) at the cut means a character would be split.
    if (kept < length)
        while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
            --kept;
    std::memset(field, 0, EntryTextSize);
    std::memcpy(field, text, kept);
}

std::vector<NamedValue> ReadEntries(const Entry* entries, uint32_t count)
{
    std::vector<NamedValue> result;
    for (uint32_t i = 0; i < std::min<uint32_t>(count, MaxEntries); ++i)
        result.push_back({std::string(entries[i].name, strnlen(entries[i].name, EntryTextSize)),
                          std::string(entries[i].value, strnlen(entries[i].value, EntryTextSize))});
    return result;
}
}
