#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "AnswerRecorder.h"
#include "delegates/UserChangeSlices.h"

TEST(UserChangeSlicesTest, ChangesFromAnotherThreadArriveOnceEachInTheirFirstOrder)
{
    std::vector<wxString> handed;
    UserChangeSlices slices([&](const wxString& jid) { handed.push_back(jid); });
    std::thread engine([&] {
        for (const char* jid : {"a@x", "b@x", "a@x", "c@x", "b@x"})
            slices.Add(jid);
    });
    engine.join();

    ASSERT_TRUE(PumpUntil([&] { return handed.size() >= 3; }));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(handed, (std::vector<wxString>{"a@x", "b@x", "c@x"}));

    // Once handed over, a user's next change is handed over again.
    slices.Add("a@x");
    ASSERT_TRUE(PumpUntil([&] { return handed.size() == 4; }));
    EXPECT_EQ(handed.back(), "a@x");
}

TEST(UserChangeSlicesTest, ALongBacklogLeavesTheMainLoopBetweenSlices)
{
    std::vector<wxString> handed;
    // A slice that is used up after one user: every user is a slice of its own.
    UserChangeSlices slices([&](const wxString& jid) { handed.push_back(jid); }, std::chrono::milliseconds(0));
    for (int user = 0; user < 50; ++user)
        slices.Add(wxString::Format("u%d@x", user));

    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(handed.size(), 1u) << "the queue was drained in one go";
    ASSERT_TRUE(PumpUntil([&] { return handed.size() == 50; }));
    EXPECT_EQ(handed.back(), "u49@x");
}
