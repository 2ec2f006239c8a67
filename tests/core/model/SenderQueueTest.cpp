/*
 * Checks a queue between threads that accepts items while its running flag is set. Pop waits up to
 * the time given to the constructor and answers an empty result when nothing came; PopAll empties
 * the queue in push order. The tests must set running before they push, or the items are dropped.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "SenderQueue.h"

using namespace std::chrono_literals;

TEST(SenderQueueTest, DefaultWaitIsOneSecond)
{
    EXPECT_EQ(SenderQueue<int>().GetPopWait(), 1000ms);
}

TEST(SenderQueueTest, DropsItemsWhileNotRunning)
{
    SenderQueue<std::string> queue(10ms);
    // Dropped rather than kept for later: once running is set, the first Pop answers "kept" and
    // the second finds nothing.
    queue.Push("early");
    queue.running = true;
    queue.Push("kept");
    auto item = queue.Pop();
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, "kept");
    EXPECT_FALSE(queue.Pop());
}

TEST(SenderQueueTest, PopOnEmptyWaitsThenAnswersNull)
{
    SenderQueue<int> queue(30ms);
    queue.running = true;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.Pop());
    EXPECT_GE(std::chrono::steady_clock::now() - before, 30ms);
}

TEST(SenderQueueTest, PopWakesWhenAnItemArrives)
{
    // The wait is far longer than the 5 s bound below, so a Pop that slept out its time would fail
    // the test.
    SenderQueue<int> queue(10s);
    queue.running = true;
    std::thread pusher([&] {
        std::this_thread::sleep_for(5ms);
        queue.Push(9);
    });
    const auto before = std::chrono::steady_clock::now();
    auto item = queue.Pop();
    // Joined before the ASSERT, which returns on failure: destroying a joinable thread ends the
    // program.
    pusher.join();
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, 9);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "the push must end the wait";
}

TEST(SenderQueueTest, PopAllAnswersInPushOrder)
{
    SenderQueue<int> queue(10ms);
    queue.running = true;
    for (int i = 1; i <= 5; ++i)
        queue.Push(i);
    EXPECT_EQ(queue.PopAll(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(queue.PopAll().empty());
}

TEST(SenderQueueTest, PointerItemsAreNotCopied)
{
    int target = 0;
    SenderQueue<int*> queue(10ms);
    queue.running = true;
    queue.Push(&target);
    auto item = queue.Pop();
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, &target);
}
