/*
 * Every change is made both to the running heights and to a plain vector, and the two are compared
 * through sums, single heights and lookups by offset. The comparison also runs on the empty state,
 * at the start and after clearing.
 */
#include "RunningHeights.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace
{
// The sums a plain walk over the heights gives; the running heights must agree with it.
void ExpectSameSums(const RunningHeights& running, const std::vector<int>& model)
{
    ASSERT_EQ(running.Count(), model.size());
    int above = 0;
    for (size_t i = 0; i < model.size(); ++i)
    {
        ASSERT_EQ(running.HeightAt(i), model[i]);
        ASSERT_EQ(running.Above(i), above) << "above entry " << i;
        // Every offset inside an entry names that entry; zero-high entries hold no offset.
        for (int offset = above; offset < above + model[i]; ++offset)
            ASSERT_EQ(running.IndexAt(offset), i) << "offset " << offset;
        above += model[i];
    }
    EXPECT_EQ(running.Total(), above);
    // An offset equal to the total lies past the end and gives the count: with one entry of 7,
    // offsets 0 to 6 give 0 and 7 gives 1. Negative offsets give 0.
    EXPECT_EQ(running.IndexAt(above), model.size()) << "below the last entry";
    EXPECT_EQ(running.IndexAt(-5), 0u);
}
} // namespace

TEST(RunningHeightsTest, AgreesWithAPlainWalkThroughEveryKindOfChange)
{
    RunningHeights running;
    std::vector<int> model;
    ExpectSameSums(running, model);
    std::mt19937 random(53);
    // Zero is in the range, so entries without height occur, and lookups must pass over them.
    std::uniform_int_distribution<int> height(0, 40);
    for (int step = 0; step < 300; ++step)
    {
        // The first 40 steps only append, so that later insertions, removals and replacements meet
        // a list of some length.
        const int change = step < 40 ? 0 : static_cast<int>(random() % 5);
        if (change == 0 || model.empty())
        {
            model.push_back(height(random));
            running.PushBack(model.back());
        }
        else if (change == 1)
        {
            model.insert(model.begin(), height(random));
            running.PushFront(model.front());
        }
        else if (change == 2)
        {
            const size_t at = random() % model.size();
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            running.Erase(at);
        }
        else
        {
            const size_t at = random() % model.size();
            model[at] = height(random);
            running.Set(at, model[at]);
        }
        // Asking now and then, so that changes also pile up between rebuilds.
        if (step % 7 == 0)
            ExpectSameSums(running, model);
    }
    ExpectSameSums(running, model);

    // Assigning replaces all heights at once; the reversed order would reveal sums kept from
    // before.
    std::vector<int> reordered(model.rbegin(), model.rend());
    running.Assign(reordered);
    ExpectSameSums(running, reordered);
    running.Clear();
    ExpectSameSums(running, {});
    // An append after clearing must start again from nothing, at index 0 and height 0.
    running.PushBack(7);
    ExpectSameSums(running, {7});
}
