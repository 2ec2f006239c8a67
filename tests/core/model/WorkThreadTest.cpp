#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "SenderQueue.h"
#include "WaitUntil.h"
#include "WorkThread.h"

namespace
{
// Counts the threads that have really ended: the working thread keeps one of these in its
// storage and destroys it only on its way out.
std::atomic<int> workThreadThreadsEnded{0};
struct WorkThreadThreadExitMarker
{
    ~WorkThreadThreadExitMarker() { ++workThreadThreadsEnded; }
};

// A sender in miniature: takes items from its queue and wakes the queue when stopped.
class QueueDrainer : public WorkThread
{
public:
    QueueDrainer() : queue(std::chrono::milliseconds(5000)) {}
    ~QueueDrainer() override { Stop(); }

    SenderQueue<int> queue;
    std::atomic<int> sum{0};
    std::string hooks;

protected:
    void OnPreStart() override { hooks += "prestart;"; queue.running = true; }
    void OnPreStop() override { hooks += "prestop;"; queue.running = false; queue.Post(); }
    void OnStoped() override { hooks += "stopped;"; queue.PopAll(); }
    void OnWorking() override
    {
        thread_local WorkThreadThreadExitMarker marker;
        if (auto item = queue.Pop())
            sum += *item;
    }
};
}

TEST(WorkThreadTest, RunsUntilStoppedAndStopWakesAWaitingThread)
{
    QueueDrainer drainer;
    ASSERT_TRUE(drainer.Start());
    EXPECT_TRUE(drainer.IsRunning());
    drainer.queue.Push(3);
    drainer.queue.Push(4);
    ASSERT_TRUE(WaitUntil([&] { return drainer.sum == 7; }));

    // The queue waits up to five seconds; OnPreStop's post must end the wait at once.
    const auto before = std::chrono::steady_clock::now();
    drainer.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(4));
    EXPECT_EQ(workThreadThreadsEnded, 1) << "Stop returned before its thread ended";
    EXPECT_FALSE(drainer.IsRunning());
    EXPECT_EQ(drainer.hooks, "prestart;prestop;stopped;");
}

TEST(WorkThreadTest, StopWithoutStartStillCallsTheHooks)
{
    QueueDrainer drainer;
    drainer.Stop();
    EXPECT_EQ(drainer.hooks, "prestop;stopped;");
    EXPECT_FALSE(drainer.IsRunning());
}

TEST(WorkThreadTest, CanBeStartedAgain)
{
    QueueDrainer drainer;
    ASSERT_TRUE(drainer.Start());
    drainer.Stop();
    ASSERT_TRUE(drainer.Start());
    drainer.queue.Push(5);
    EXPECT_TRUE(WaitUntil([&] { return drainer.sum == 5; }));
}
