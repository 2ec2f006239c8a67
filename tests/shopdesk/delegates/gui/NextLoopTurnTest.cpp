// Steps put off to a later turn of the main loop: one per turn, after the toolkit's events and
// drawing, and never held back for good by them.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "delegates/NextLoopTurn.h"

namespace
{
// Turns of the main loop, one at a time: wx's Yield would run until nothing is ready, which a
// source that never rests never allows.
bool TurnUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        g_main_context_iteration(nullptr, FALSE);
    }
    return true;
}

// Stands for the toolkit's events: a source at their priority, ready for `turns` turns or for good.
struct BusySource
{
    explicit BusySource(int turnsLeft) : left(turnsLeft)
    {
        id = g_idle_add_full(G_PRIORITY_DEFAULT, &BusySource::Turn, this, nullptr);
    }
    ~BusySource()
    {
        if (left != 0)
            g_source_remove(id);
    }
    static gboolean Turn(gpointer self)
    {
        auto* busy = static_cast<BusySource*>(self);
        ++busy->ran;
        if (busy->left < 0)
            return G_SOURCE_CONTINUE;
        return --busy->left > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    int left;
    int ran = 0;
    unsigned id = 0;
};
}

TEST(NextLoopTurnTest, StepsRunOnePerTurnInTheOrderQueuedEachOnceHoweverOftenQueued)
{
    std::vector<int> ran;
    NextLoopTurn first([&] { ran.push_back(1); });
    NextLoopTurn second([&] { ran.push_back(2); });
    first.Queue();
    second.Queue();
    first.Queue();
    EXPECT_TRUE(first.IsQueued());

    ASSERT_TRUE(TurnUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, std::vector<int>{1}) << "two steps ran in one turn";
    ASSERT_TRUE(TurnUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(first.IsQueued());

    // A step queued by its own run runs again, and one gone before its turn never runs.
    int again = 0;
    std::unique_ptr<NextLoopTurn> requeuing;
    requeuing = std::make_unique<NextLoopTurn>([&] {
        if (++again < 3)
            requeuing->Queue();
    });
    requeuing->Queue();
    auto gone = std::make_unique<NextLoopTurn>([&] { ADD_FAILURE() << "a destroyed step ran"; });
    gone->Queue();
    gone.reset();
    ASSERT_TRUE(TurnUntil([&] { return again == 3; }));
}

TEST(NextLoopTurnTest, TheToolkitsEventsGoFirstButNeverHoldAStepForGood)
{
    struct Case
    {
        const char* what;
        int busyTurns;  // negative: never rests
    };
    for (const Case& row : {Case{"a few events waiting", 5}, Case{"events that never rest", -1}})
    {
        bool stepRan = false;
        int busyBeforeStep = 0;
        BusySource busy(row.busyTurns);
        NextLoopTurn step([&] {
            stepRan = true;
            busyBeforeStep = busy.ran;
        });
        step.Queue();
        ASSERT_TRUE(TurnUntil([&] { return stepRan; })) << row.what;
        if (row.busyTurns > 0)
            EXPECT_EQ(busyBeforeStep, row.busyTurns) << row.what;
    }
}
