/*
 * Checks the hand-over between a thread that waits for an ack and the one that delivers or cancels
 * it.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "AckWaiter.h"

using namespace std::chrono_literals;

TEST(AckWaiterTest, OnlyTheAckOfTheLatestIdEndsTheWait)
{
    AckWaiter waiter('2');
    const wxString first = waiter.NextId();
    const wxString second = waiter.NextId();
    // Ids made in the same second still differ, and stay all digits.
    ASSERT_NE(first, second);
    EXPECT_TRUE(first.StartsWith("2"));
    EXPECT_TRUE(first.IsNumber() && second.IsNumber()) << first << " " << second;

    // An ack arrives without the leading routing character, hence Mid(1). The first id is outdated
    // once the second was made, so its ack must not end the wait.
    waiter.OnAck(first.Mid(1));
    EXPECT_EQ(waiter.WaitFor(1ms), AckWaiter::TimedOut);
    waiter.OnAck(second.Mid(1));
    EXPECT_EQ(waiter.WaitFor(10s), AckWaiter::Acked);
    // One ack answers one wait.
    waiter.OnAck(second.Mid(1));
    EXPECT_EQ(waiter.WaitFor(1ms), AckWaiter::TimedOut);
}

TEST(AckWaiterTest, WakeEndsAWaitFromAnotherThreadAndResetForgetsIt)
{
    AckWaiter waiter('0');
    waiter.NextId();
    // Wake may run before or after WaitFor begins; the wait has to end as Woken in both cases.
    std::thread waker([&waiter] { waiter.Wake(); });
    EXPECT_EQ(waiter.WaitFor(10s), AckWaiter::Woken);
    waker.join();

    waiter.Wake();
    waiter.Reset();
    EXPECT_EQ(waiter.WaitFor(1ms), AckWaiter::TimedOut);
}
