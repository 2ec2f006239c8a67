/*
 * Checks a counting semaphore: posts add permits until the maximum refuses them, waits take them,
 * and a post from another thread wakes a waiting one. The first test counts on one thread, the
 * second needs a second thread to post.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Semaphore.h"

TEST(SemaphoreTest, CountsPostsUpToItsMaximumAndTakesThemOnce)
{
    struct Case
    {
        unsigned int initial;
        unsigned int maximum;
        int posts;
        int accepted;
        int taken;
    };
    // A maximum of 0 is none.
    const Case cases[] = {{0, 1, 3, 1, 1}, {1, 1, 1, 0, 1}, {0, 0, 5, 5, 5}, {2, 0, 0, 0, 2}};
    for (const Case& c : cases)
    {
        // The case {1, 1, 1, 0, 1} starts full: its post is refused, yet the initial permit can
        // still be taken.
        Semaphore semaphore(c.initial, c.maximum);
        int accepted = 0;
        for (int i = 0; i < c.posts; ++i)
            accepted += semaphore.Post() ? 1 : 0;
        EXPECT_EQ(accepted, c.accepted) << c.initial << "/" << c.maximum;
        int taken = 0;
        while (semaphore.TryWait())
            ++taken;
        EXPECT_EQ(taken, c.taken) << c.initial << "/" << c.maximum;
        // The loop above took the last permit, so even a zero timeout must answer false.
        EXPECT_FALSE(semaphore.WaitFor(std::chrono::milliseconds(0)));
    }
}

TEST(SemaphoreTest, APostFromAnotherThreadEndsAWait)
{
    Semaphore semaphore;
    std::thread poster([&semaphore] { semaphore.Post(); });
    semaphore.Wait();
    poster.join();
    std::thread again([&semaphore] { semaphore.Post(); });
    EXPECT_TRUE(semaphore.WaitFor(std::chrono::seconds(10)));
    again.join();
    // Two posts met two waits, so nothing may be left over.
    EXPECT_FALSE(semaphore.TryWait());
}
