#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "AnswerRecorder.h"
#include "delegates/MessageSlices.h"

namespace
{
Message Numbered(int number)
{
    Message message(Message::Received);
    message.SetUid(wxString::Format("m%d", number));
    return message;
}
}

TEST(MessageSlicesTest, MessagesFromAnotherThreadArriveEachInTheirOrderRepeatsIncluded)
{
    std::vector<wxString> handed;
    MessageSlices slices([&](Message& message) { handed.push_back(message.GetUid()); });
    std::thread engine([&] {
        for (int number : {1, 2, 1, 3})
            slices.Add(Numbered(number));
    });
    engine.join();

    ASSERT_TRUE(PumpUntil([&] { return handed.size() >= 4; }));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(handed, (std::vector<wxString>{"m1", "m2", "m1", "m3"}));

    // Once the backlog is drained, the next message wakes the UI thread again.
    slices.Add(Numbered(4));
    ASSERT_TRUE(PumpUntil([&] { return handed.size() == 5; }));
    EXPECT_EQ(handed.back(), "m4");
}

TEST(MessageSlicesTest, ABacklogLeavesTheMainLoopBetweenSlices)
{
    std::vector<wxString> handed;
    // A slice that is used up after one message: every message is a slice of its own.
    MessageSlices slices([&](Message& message) { handed.push_back(message.GetUid()); }, std::chrono::milliseconds(0));
    for (int number = 0; number < 50; ++number)
        slices.Add(Numbered(number));

    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(handed.size(), 1u) << "the backlog was drained in one go";
    ASSERT_TRUE(PumpUntil([&] { return handed.size() == 50; }));
    EXPECT_EQ(handed.back(), "m49");
}
