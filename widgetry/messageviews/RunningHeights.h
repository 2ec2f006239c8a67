#pragma once

#include <cstddef>
#include <vector>

// The heights of a long list of entries with their running sums: changing one height, adding
// one at the end, the sum above an entry and the entry at an offset each cost the logarithm of
// the count, so a history of any length neither sums nor walks its entries to scroll or grow.
// Adding at the front or removing rebuilds the sums once, at the next question.
class RunningHeights
{
public:
    size_t Count() const { return heights.size(); }
    int HeightAt(size_t index) const { return heights[index]; }
    void Set(size_t index, int height);
    void PushBack(int height);
    void PushFront(int height);
    void Erase(size_t index);
    void Clear();
    // The heights in a new order, e.g. after sorting the entries.
    void Assign(std::vector<int> newHeights);

    int Total() const;
    // Sum of the heights of the entries before `index`.
    int Above(size_t index) const;
    // The entry that holds `offset` from the top; Count() when the offset lies below the last.
    size_t IndexAt(int offset) const;

private:
    void RebuildIfStale() const;

    std::vector<int> heights;
    // Fenwick tree over `heights`, one-based: node i sums the heights (i - lowbit(i), i].
    mutable std::vector<long long> tree;
    mutable bool stale = false;
};
