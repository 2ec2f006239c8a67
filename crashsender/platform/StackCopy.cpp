#include "StackCopy.h"

#include <algorithm>

namespace
{
const uint64_t RedZoneSize = 128;
// A pointer further below a mapping did not overflow into it: that mapping is no stack of its.
const uint64_t MaxGapBelowStack = 1024 * 1024;
}

StackCopy StackCopy::Plan(uint64_t stackPointer, uint64_t mappingStart, uint64_t mappingEnd, uint64_t maxLength,
                          const ArgumentArea& leftOut)
{
    StackCopy copy;
    if (mappingEnd <= mappingStart || mappingEnd <= stackPointer
        || (mappingStart > stackPointer && mappingStart - stackPointer > MaxGapBelowStack))
        return copy;
    copy.start = mappingStart;
    if (mappingStart <= stackPointer)
        copy.start = std::max(mappingStart, stackPointer - std::min(stackPointer, RedZoneSize));
    copy.length = leftOut.CopyableLength(copy.start, std::min(maxLength, mappingEnd - copy.start));
    return copy;
}
