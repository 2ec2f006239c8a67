/*
 * Bounds how much of a text's start and end survived its edits, so that earlier measurements can
 * be used again. Edit shrinks head and tail for each change; NarrowToExtents then compares old and
 * new extents and can only shrink them further. Both helpers step through whole blocks first and
 * finish value by value.
 */
#include "KeptTextEnds.h"

#include <algorithm>
#include <cstring>

namespace
{
// Extents are compared a block at a time, which vectorises, then within the block that differs.
constexpr size_t KeptTextEndsBlock = 256;

size_t CommonStart(const int* a, const int* b, size_t limit)
{
    size_t common = 0;
    while (common + KeptTextEndsBlock <= limit &&
           std::memcmp(a + common, b + common, KeptTextEndsBlock * sizeof(int)) == 0)
        common += KeptTextEndsBlock;
    while (common < limit && a[common] == b[common])
        ++common;
    return common;
}

// How many values before the ends of `a` and `b` (at most `limit`) differ by `offset`.
size_t CommonEndMoved(const int* aEnd, const int* bEnd, size_t limit, int offset)
{
    size_t common = 0;
    while (common + KeptTextEndsBlock <= limit)
    {
        // XOR gives zero only where a difference equals offset, so differs stays zero only if the
        // whole block moved alike.
        int differs = 0;
        for (size_t i = 1; i <= KeptTextEndsBlock; ++i)
            differs |= (bEnd[-static_cast<std::ptrdiff_t>(common + i)] - aEnd[-static_cast<std::ptrdiff_t>(common + i)]) ^
                       offset;
        if (differs != 0)
            break;
        common += KeptTextEndsBlock;
    }
    while (common < limit && bEnd[-static_cast<std::ptrdiff_t>(common + 1)] -
                                     aEnd[-static_cast<std::ptrdiff_t>(common + 1)] ==
                                 offset)
        ++common;
    return common;
}
} // namespace

void KeptTextEnds::Edit(size_t length, size_t at, size_t removed)
{
    at = std::min(at, length);
    removed = std::min(removed, length - at);
    head = std::min(head, at);
    tail = std::min(tail, length - at - removed);
}

void KeptTextEnds::NarrowToExtents(const std::vector<int>& before, const std::vector<int>& after)
{
    const size_t shorter = std::min(before.size(), after.size());
    head = CommonStart(before.data(), after.data(), std::min(head, shorter));
    // The tail may not overlap the head: with 5 extents in the shorter vector and a head of 3, at
    // most 2 remain.
    const size_t tailLimit = std::min(tail, shorter - head);
    if (tailLimit == 0)
    {
        tail = 0;
        return;
    }
    // A tailLimit above zero means that neither vector is empty, so back() is valid.
    const int offset = after.back() - before.back();
    tail = CommonEndMoved(before.data() + before.size(), after.data() + after.size(), tailLimit, offset);
}
