/*
 * Drives the engine's singleton client through build, start and stop, and checks each step by the
 * number of threads the process has. Start and Stop are called twice in a row to show that the
 * second call changes nothing, then the engine is started once more and must still hand back an
 * HTTP message. A second test flips the keyword reply switch and reads the result through the
 * client.
 */
#include <atomic>
#include <filesystem>

#include <gtest/gtest.h>

#include "AutoReplySwitch.h"
#include "HttpMessage.h"
#include "IMClient.h"
#include "WaitUntil.h"

namespace
{
size_t ThreadCount()
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        (void)entry;
        ++count;
    }
    return count;
}

// The engine's two worker threads, the file worker, the connection thread and the image
// store's four workers.
const size_t StartedThreads = 8;
}

TEST(IMClientLifecycleTest, StartTwiceRunsTheThreadsOnceAndStopLeavesOnlyTheXmppThread)
{
    const size_t before = ThreadCount();
    IMClient* client = IMClient::Instance();
    client->SetStopPause(std::chrono::milliseconds(0));
    const size_t built = ThreadCount();
    // Building the engine starts its XMPP thread and nothing else.
    EXPECT_EQ(built, before + 1);

    ASSERT_TRUE(client->Start());
    EXPECT_EQ(ThreadCount(), built + StartedThreads);
    ASSERT_TRUE(client->Start());
    EXPECT_EQ(ThreadCount(), built + StartedThreads);

    client->Stop();
    EXPECT_EQ(ThreadCount(), built);
    client->Stop();
    EXPECT_EQ(ThreadCount(), built);

    ASSERT_TRUE(client->Start());
    EXPECT_EQ(ThreadCount(), built + StartedThreads);
    std::atomic<int> handedBack{0};
    // The callback owns the message and deletes it before raising the counter, so the wait below
    // ends only after the message is gone.
    client->PostHttpMsg(new HttpMessage(MSG_GET_SERVER_IPS), [&](IMsg* message) {
        delete message;
        ++handedBack;
    });
    EXPECT_TRUE(WaitUntil([&] { return handedBack == 1; }));
    client->Stop();
    EXPECT_EQ(ThreadCount(), built);
}

TEST(IMClientLifecycleTest, TheUserDetailsReplySwitchesTheEnginesKeywordReplies)
{
    IMClient* client = IMClient::Instance();
    EXPECT_TRUE(client->GetKeyWordReplyManager()->IsAutoReply());

    AutoReplySwitch::Set(false);
    EXPECT_FALSE(client->GetKeyWordReplyManager()->IsAutoReply());
    AutoReplySwitch::Set(true);
    EXPECT_TRUE(client->GetKeyWordReplyManager()->IsAutoReply());

    client->SetStopPause(std::chrono::milliseconds(0));
    client->Stop();
}
