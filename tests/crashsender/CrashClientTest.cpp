#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "CrashClient.h"
#include "CrashMessages.h"
#include "CrashRendezvous.h"
#include "TestFolders.h"
#include "WaitUntil.h"

namespace
{
namespace fs = std::filesystem;

// Holds the "running" marker as a ready server would.
class HeldMarker
{
public:
    HeldMarker()
    {
        AppFolders::EnsurePrivate(AppFolders::RuntimeFolder());
        marker_ = ::open(CrashRendezvous::ReadyPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ::flock(marker_, LOCK_EX);
    }
    ~HeldMarker() { ::close(marker_); }

private:
    int marker_ = -1;
};

// A stand-in server program that only notes that it was started.
std::string RecordingProgram(const std::string& note)
{
    const std::string path = TestFolders::Temp() + "/fake-server";
    TestFolders::WriteFile(path, "#!/bin/sh\ntouch '" + note + "'\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}
}

struct ClientStartCase
{
    const char* name;
    bool markerHeld;
    bool programExists;
    bool answer;
    int sleeps;
    bool started;
};

class StartCrashServerTest : public ::testing::TestWithParam<ClientStartCase>
{
};

TEST_P(StartCrashServerTest, StartsTheServerOnlyWithoutMarker)
{
    const ClientStartCase& c = GetParam();
    std::unique_ptr<HeldMarker> marker;
    if (c.markerHeld)
        marker = std::make_unique<HeldMarker>();
    const std::string note = TestFolders::Temp() + "/started";
    fs::remove(note);
    const std::string program = c.programExists ? RecordingProgram(note) : TestFolders::Temp() + "/missing";
    int sleeps = 0;
    EXPECT_EQ(CrashClient::StartCrashServer(program, [&](std::chrono::milliseconds period) {
                  EXPECT_EQ(period, std::chrono::milliseconds(10));
                  ++sleeps;
              }),
              c.answer);
    EXPECT_EQ(sleeps, c.sleeps);
    if (c.started)
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(note); }));
    else
        EXPECT_FALSE(fs::exists(note));
}

INSTANTIATE_TEST_SUITE_P(Probes, StartCrashServerTest,
                         ::testing::Values(ClientStartCase{"ServerReady", true, true, true, 0, false},
                                           ClientStartCase{"StartedButNeverReady", false, true, false, 10, true},
                                           ClientStartCase{"NoServerProgram", false, false, false, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashClientTest, RegistrationFailsWithoutServer)
{
    EXPECT_FALSE(CrashClient::InstallCrashHandler("u@test"));
    CrashClient::RemoveCrashHandler();
}

// A JID longer than an entry holds is cut, never inside a character.
TEST(CrashMessagesTest, EntryTextIsCutAtACharacterBoundary)
{
    struct Case
    {
        std::string text;
        std::string kept;
    };
    const std::string han = "\xe4\xb8\xad";  // three bytes
    std::string twentyTwoHan, twentyOneHan;
    for (int i = 0; i < 22; ++i)
        twentyTwoHan += han;
    twentyOneHan = twentyTwoHan.substr(0, 63);
    const std::vector<Case> cases = {
        {"u@test", "u@test"},
        {std::string(63, 'a'), std::string(63, 'a')},
        {std::string(70, 'a'), std::string(63, 'a')},
        {twentyTwoHan, twentyOneHan},
        {std::string(62, 'a') + han, std::string(62, 'a')},
    };
    for (const Case& c : cases)
    {
        CrashMessages::Entry entry;
        CrashMessages::CopyEntryText(entry.value, c.text.c_str(), c.text.size());
        CrashMessages::CopyEntryText(entry.name, "userjid", 7);
        const auto read = CrashMessages::ReadEntries(&entry, 1);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].name, "userjid");
        EXPECT_EQ(read[0].value, c.kept) << c.text.size() << " bytes";
    }
}
