#include "StackCopy.h"

#include <algorithm>

namespace
{
const uint64_t RedZoneSize = 128;
}

StackCopy StackCopy::Plan(uint64_t stackPointer, uint64_t mappingStart, uint64_t mappingEnd, uint64_t maxLength,
                          const ArgumentArea& leftOut)
{
    StackCopy copy;
    if (mappingEnd <= mappingStart || mappingEnd <= stackPointer)
        return copy;
    copy.start = mappingStart;
    if (mappingStart <= stackPointer)
        copy.start = std::max(mappingStart, stackPointer - std::min(stackPointer, RedZoneSize));
    copy.length = leftOut.CopyableLength(copy.start, std::min(maxLength, mappingEnd - copy.start));
    return copy;
}
