/*
 * Answers sums and positions over a list of heights from prefix sums held in a tree. Set and
 * PushBack bring the tree up to date at once, while changes that move entries only mark it stale,
 * so Above and IndexAt begin by rebuilding it if needed.
 */
#include "RunningHeights.h"

namespace
{
size_t RunningHeightsLowestBit(size_t i)
{
    // Unsigned arithmetic makes ~i + 1 the negative of i, so just the lowest set bit stays: 12
    // gives 4.
    return i & (~i + 1);
}
}

void RunningHeights::RebuildIfStale() const
{
    if (!stale)
        return;
    tree.assign(heights.size() + 1, 0);
    for (size_t i = 1; i <= heights.size(); ++i)
    {
        tree[i] += heights[i - 1];
        // Node i is complete here, as the nodes that feed it have lower indices: 3 adds into 4,
        // then 4 into 8.
        const size_t parent = i + RunningHeightsLowestBit(i);
        if (parent <= heights.size())
            tree[parent] += tree[i];
    }
    stale = false;
}

void RunningHeights::Set(size_t index, int height)
{
    const long long delta = static_cast<long long>(height) - heights[index];
    heights[index] = height;
    if (stale || delta == 0)
        return;
    for (size_t i = index + 1; i < tree.size(); i += RunningHeightsLowestBit(i))
        tree[i] += delta;
}

void RunningHeights::PushBack(int height)
{
    heights.push_back(height);
    if (stale)
        return;
    if (tree.empty())
        tree.push_back(0);
    // The new node covers (i - lowbit(i), i]: the new height plus the entries just before it.
    const size_t i = heights.size();
    long long node = height;
    // For i = 4 this adds nodes 3 and 2, which together cover the first three heights.
    for (size_t child = i - 1; child > i - RunningHeightsLowestBit(i); child -= RunningHeightsLowestBit(child))
        node += tree[child];
    tree.push_back(node);
}

void RunningHeights::PushFront(int height)
{
    heights.insert(heights.begin(), height);
    stale = true;
}

void RunningHeights::Erase(size_t index)
{
    heights.erase(heights.begin() + static_cast<std::ptrdiff_t>(index));
    stale = true;
}

void RunningHeights::Clear()
{
    heights.clear();
    tree.clear();
    stale = false;
}

void RunningHeights::Assign(std::vector<int> newHeights)
{
    heights = std::move(newHeights);
    stale = true;
}

int RunningHeights::Above(size_t index) const
{
    RebuildIfStale();
    long long sum = 0;
    for (size_t i = index; i > 0; i -= RunningHeightsLowestBit(i))
        sum += tree[i];
    return static_cast<int>(sum);
}

int RunningHeights::Total() const
{
    return Above(heights.size());
}

size_t RunningHeights::IndexAt(int offset) const
{
    RebuildIfStale();
    if (offset < 0)
        return 0;
    // Descends the tree to the largest prefix whose sum stays at or below `offset`.
    size_t position = 0;
    long long remaining = offset;
    size_t step = 1;
    while (step * 2 <= heights.size())
        step *= 2;
    for (; step > 0; step /= 2)
    {
        // Taking sums equal to the rest steps over entries of no height: heights 10, 0, 5 and
        // offset 10 give entry 2.
        const size_t next = position + step;
        if (next <= heights.size() && tree[next] <= remaining)
        {
            position = next;
            remaining -= tree[next];
        }
    }
    return position;
}
