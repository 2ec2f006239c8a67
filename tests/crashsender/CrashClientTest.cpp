/*
 * Checks the client's side of crash handling piece by piece, without a real server. The start of
 * the server is tried against a lock held by the test and a script that merely leaves a file
 * behind. The helpers for entry texts, memory mappings, the stack range to copy and the argument
 * area are called directly, with made-up numbers or with a mapping laid out for the purpose.
 */
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "ArgumentArea.h"
#include "CrashClient.h"
#include "CrashMessages.h"
#include "CrashRendezvous.h"
#include "MemoryMaps.h"
#include "SignalSafeMaps.h"
#include "StackCopy.h"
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
        // The folder has to be there first: O_CREAT creates the marker file but not the directory
        // around it.
        AppFolders::EnsurePrivate(AppFolders::RuntimeFolder());
        // An flock lock belongs to the open file and not to the process, so whoever opens the
        // marker anew meets the lock, even inside this process. Close-on-exec keeps a started
        // program from inheriting the descriptor and holding the lock after the destructor closes
        // it.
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
    // The quotes keep a path with blanks in one piece; the path itself must not contain a single
    // quote.
    TestFolders::WriteFile(path, "#!/bin/sh\ntouch '" + note + "'\n");
    // Without the execute permission the script could not be started.
    fs::permissions(path, fs::perms::owner_all);
    return path;
}
}

// One probe of StartCrashServer: markerHeld and programExists set the scene, the other values are
// what must come out of it.
struct ClientStartCase
{
    const char* name;
    bool markerHeld;
    bool programExists;
    bool answer;
    // How many pauses of 10 ms are asked for: none when the marker is held at once, ten when it
    // never is.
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
    // A note left by an earlier case would pass for a start in this one.
    fs::remove(note);
    const std::string program = c.programExists ? RecordingProgram(note) : TestFolders::Temp() + "/missing";
    int sleeps = 0;
    // The pause is passed in as a function that only counts, so the ten rounds take no real time.
    EXPECT_EQ(CrashClient::StartCrashServer(program, [&](std::chrono::milliseconds period) {
                  EXPECT_EQ(period, std::chrono::milliseconds(10));
                  ++sleeps;
              }),
              c.answer);
    EXPECT_EQ(sleeps, c.sleeps);
    // The script runs on its own after the call has returned, so its note may appear a little
    // later.
    if (c.started)
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(note); }));
    else
        EXPECT_FALSE(fs::exists(note));
}

// The script never takes the marker, so in the second case the server is started and the answer is
// still false after all ten pauses. A missing program goes through the same ten pauses.
INSTANTIATE_TEST_SUITE_P(Probes, StartCrashServerTest,
                         ::testing::Values(ClientStartCase{"ServerReady", true, true, true, 0, false},
                                           ClientStartCase{"StartedButNeverReady", false, true, false, 10, true},
                                           ClientStartCase{"NoServerProgram", false, false, false, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashClientTest, RegistrationFailsWithoutServer)
{
    EXPECT_FALSE(CrashClient::InstallCrashHandler("u@test"));
    // Removing is tried after a failed registration too, when no handler was installed.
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
    // 22 characters of three bytes make 66 bytes, more than the 63 that are kept; 63 bytes are
    // exactly 21 whole characters.
    twentyOneHan = twentyTwoHan.substr(0, 63);
    // In the last case 62 + 3 = 65 bytes are given. Only the first byte of the three would fit as
    // byte 63, so the whole character is dropped and 62 bytes remain.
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

// The crash handler's own look-up of its mappings agrees with the server's reading of the
// maps: a guard page and the gap below a mapping lead to the mapping above.
TEST(SignalSafeMapsTest, FindsTheReadableMappingAtOrAboveAnAddress)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // Mapped in one piece so that the parts are sure to be neighbours; the gap and the guard page
    // are then cut out of it.
    auto* mapping = static_cast<uint8_t*>(
        ::mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(mapping, MAP_FAILED);
    // [gap][guard][stack, 2 pages]
    ::munmap(mapping, page);
    ::mprotect(mapping + page, page, PROT_NONE);
    const auto base = reinterpret_cast<uint64_t>(mapping);
    // Read only after the layout is final, since the text is a snapshot of the mappings at this
    // moment.
    std::ifstream file("/proc/self/maps");
    const MemoryMaps maps{std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>())};
    // One address in the gap, one in the guard page, the first byte of the readable part and one
    // in its second page; all four must lead to base + 2 * page.
    for (const uint64_t address : {base + page / 2, base + page + 8, base + 2 * page, base + 3 * page + 100})
    {
        const SignalSafeMaps::Span found = SignalSafeMaps::ReadableFrom(address);
        const MemoryMaps::Region* region = maps.ReadableFrom(address);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(found.start, region->start) << std::hex << address;
        EXPECT_EQ(found.end, region->end) << std::hex << address;
        // Two look-ups that agree could both be wrong, so the result is also held against the
        // known layout.
        EXPECT_EQ(found.start, base + 2 * page) << std::hex << address;
    }
    // MappingOf does not move upwards: in the guard page it gives the guard page itself, and in
    // the gap an empty span with end 0.
    EXPECT_EQ(SignalSafeMaps::MappingOf(base + page + 8).start, base + page);
    EXPECT_EQ(SignalSafeMaps::MappingOf(base + 8).end, 0u);
    ::munmap(mapping + page, 3 * page);
}

TEST(StackCopyTest, StartsWhereTheStackIsAndStopsBeforeTheArgumentArea)
{
    struct Case
    {
        const char* name;
        uint64_t pointer;
        // Left empty where no argument area limits the copy.
        ArgumentArea area;
        uint64_t start;
        uint64_t length;
    };
    const uint64_t stack = 0x10000, end = 0x30000, max = 0x8000;
    // The copy starts 128 bytes below the pointer, for the red zone, but not below the stack:
    // 0x20000 gives 0x1FF80, while stack + 16 gives the stack's start. It ends at the nearest of
    // the stack's end, the argument area and max bytes. With arguments from 0x21000, a start at
    // 0x1FF80 leaves 0x1000 + 128 = 4224 bytes, and a start at 0x21F80 already lies past them and
    // leaves none.
    for (const Case& c : std::vector<Case>{
             {"InsideWithRedZone", 0x20000, {}, 0x20000 - 128, max},
             {"AtTheBottom", stack + 16, {}, stack, max},
             {"OverflowedBelow", stack - 0x2000, {}, stack, max},
             {"FarBelowIsNoStackOfIts", stack - 0x200000, {}, 0, 0},
             {"NearTheTop", end - 0x100, {}, end - 0x100 - 128, 0x100 + 128},
             {"ReachingTheArguments", 0x20000, ArgumentArea(0x21000, end), 0x20000 - 128, 0x1000 + 128},
             {"InsideTheArguments", 0x22000, ArgumentArea(0x21000, end), 0x22000 - 128, 0},
             {"BelowTheArguments", 0x10100, ArgumentArea(0x21000, end), 0x10100 - 128, max},
         })
    {
        const StackCopy copy = StackCopy::Plan(c.pointer, stack, end, max, c.area);
        EXPECT_EQ(copy.start, c.start) << c.name;
        EXPECT_EQ(copy.length, c.length) << c.name;
    }
}

TEST(ArgumentAreaTest, LowestOfTheInitialStackPointerAndTheStrings)
{
    // Fields 28, 48 and 50, after a command that holds blanks and a ")".
    std::string stat = "42 (a b) c)";
    // Each other field holds its own number, so reading a neighbour by mistake would give a value
    // like 27 or 29 and not 5000. Ending the command at its first ")" would shift the fields by
    // one.
    for (int field = 3; field <= 52; ++field)
        stat += " " + std::to_string(field == 28 ? 5000 : field == 48 ? 6000 : field == 50 ? 7000 : field);
    EXPECT_EQ(ArgumentArea::LowestStart(stat), 5000u);
    // A record too short to reach these fields gives 0.
    EXPECT_EQ(ArgumentArea::LowestStart("42 (x) S 1 2"), 0u);
}
