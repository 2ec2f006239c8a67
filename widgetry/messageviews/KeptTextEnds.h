#pragma once

#include <cstddef>
#include <vector>

// How much of a text stayed as it was through its edits since it was measured: its first `head`
// and last `tail` characters, with what was measured of them.
class KeptTextEnds
{
public:
    explicit KeptTextEnds(size_t length) : head(length), tail(length) {}

    // `length` is the text's length before the edit, which replaced `removed` characters at `at`.
    void Edit(size_t length, size_t at, size_t removed);
    // Keeps at the start only what measures as `before` did, and at the end only what measures
    // as `before` did moved by one offset: shaping may change a neighbour of an edit.
    void NarrowToExtents(const std::vector<int>& before, const std::vector<int>& after);

    size_t head;
    size_t tail;
};
