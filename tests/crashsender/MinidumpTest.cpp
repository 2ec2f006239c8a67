/*
 * Crashes a helper process that has registered with a crash server run inside the test, then
 * checks the dump that arrives, by parsing it and by having lldb read it. The helper's one report
 * line is the reference: its pid, thread ids and marker address are compared with what the dump
 * holds. The server has to be started before the helper, and the dump is awaited before the
 * helper's exit status. Separate cases cover refused tracing and an expired time bound, where the
 * crashing thread alone is expected.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CrashServerHarness.h"
#include "MinidumpParser.h"

namespace
{
namespace fs = std::filesystem;

// The helper puts the same value on the crashing thread's stack, so both constants must change
// together, as must the text searched for in lldb's output.
const uint64_t StackMarker = 0x5eedc0de5eedc0deULL;

struct HelperReport
{
    pid_t pid = 0;
    std::vector<uint32_t> threadIds;  // the crashing thread first
    uint64_t markerAddress = 0;
};

// The whole line must match, otherwise the report stays zero and empty. "pid=42 tids=42,43,44
// marker=7ffc10" gives pid 42, three ids and the address 0x7ffc10; the marker has no 0x prefix,
// hence the explicit base.
HelperReport ParseReport(const std::string& line)
{
    HelperReport report;
    std::smatch match;
    if (!std::regex_match(line, match, std::regex(R"(pid=(\d+) tids=([\d,]+) marker=([0-9a-f]+))")))
        return report;
    report.pid = std::stoi(match[1]);
    std::istringstream ids(match[2].str());
    for (std::string id; std::getline(ids, id, ',');)
        report.threadIds.push_back(static_cast<uint32_t>(std::stoul(id)));
    report.markerAddress = std::stoull(match[3], nullptr, 16);
    return report;
}

// Runs the helper against the in-process server until it has crashed and its dump is in.
struct CrashedHelper
{
    HelperReport report;
    CrashServerHarness::Dump dump;
    int waitStatus = 0;
};

// Uses EXPECT throughout, since gtest's ASSERT macros need a function returning void. After a
// failure it goes on with defaults, so callers assert on what they need before using it.
CrashedHelper CrashHelper(CrashServerHarness& server, const std::string& jid)
{
    CrashedHelper crashed;
    ChildProcess helper({CrashServerHarness::HelperPath(), "crash", jid}, TestFolders::Temp() + "/helper.err");
    const auto line = helper.ReadLine();
    EXPECT_TRUE(line.has_value()) << "the helper reported nothing";
    crashed.report = ParseReport(line.value_or(""));
    EXPECT_TRUE(server.WaitForDumps(1));
    const auto status = helper.Wait();
    EXPECT_TRUE(status.has_value());
    crashed.waitStatus = status.value_or(0);
    // After a failed wait there may be no dump; its fields then keep their defaults.
    if (!server.Dumps().empty())
        crashed.dump = server.Dumps().front();
    return crashed;
}

// The first entry of that name wins. The fallback text makes an absent entry differ from one that
// is present but empty.
std::string EntryValue(const std::vector<CrashMessages::NamedValue>& entries, const std::string& name)
{
    for (const auto& entry : entries)
        if (entry.name == name)
            return entry.value;
    return "<missing>";
}

// Directory order is unspecified, so a comparison with more than one expected name would need
// sorting first.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Collects standard output only; a caller that wants the error text too has to redirect it in the
// command. The exit status is dropped, and a failed start gives an empty string.
std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 4096> chunk;
    while (size_t length = std::fread(chunk.data(), 1, chunk.size(), pipe))
        output.append(chunk.data(), length);
    ::pclose(pipe);
    return output;
}
}

// The name becomes part of the test's name, so gtest allows only letters, digits and underscores
// in it.
struct DumpCase
{
    const char* name;
    bool refuseTracing;
    bool everyThread;
};

class MinidumpTest : public ::testing::TestWithParam<DumpCase>
{
};

// A traced process gives every thread; with tracing refused the crashing thread alone, from
// the context and stack bytes its request carried.
TEST_P(MinidumpTest, CrashOfARegisteredHelperGivesOneReadableDump)
{
    CrashServerHarness server(GetParam().refuseTracing);
    ASSERT_TRUE(server.Started());
    const CrashedHelper crashed = CrashHelper(server, "u@test");
    // The crashing thread and two idle ones. This must stop the test, as front() is called on the
    // list below.
    ASSERT_EQ(crashed.report.threadIds.size(), 3u);
    EXPECT_TRUE(WIFSIGNALED(crashed.waitStatus) && WTERMSIG(crashed.waitStatus) == SIGSEGV)
        << "the helper must end with its own signal after the dump";

    EXPECT_EQ(crashed.dump.pid, crashed.report.pid);
    EXPECT_EQ(EntryValue(crashed.dump.entries, "userjid"), "u@test");
    EXPECT_TRUE(std::regex_match(EntryValue(crashed.dump.entries, "ptime"), std::regex(R"(\d+)")));
    const fs::path path(crashed.dump.path);
    EXPECT_EQ(path.parent_path().string(), CrashServerHarness::DumpFolder());
    EXPECT_TRUE(std::regex_match(path.filename().string(),
                                 std::regex(R"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.dmp)")));
    // Comparing the whole listing also catches a second dump or a leftover temporary file.
    EXPECT_EQ(FilesIn(CrashServerHarness::DumpFolder()), std::vector<std::string>{path.filename().string()});
    struct stat info;
    ASSERT_EQ(::stat(crashed.dump.path.c_str(), &info), 0);
    // The mask removes the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const MinidumpParser dump(crashed.dump.path);
    EXPECT_EQ(dump.signature, "MDMP");
    EXPECT_EQ(dump.version, 0xa793u);
    // Compared element by element, so the order of the directory counts too.
    EXPECT_EQ(dump.StreamTypes(), (std::vector<uint32_t>{7, 3, 5, 4, 6, 15, 0x47670009}));
    std::vector<uint32_t> dumpedThreads;
    for (const auto& thread : dump.threads)
        dumpedThreads.push_back(thread.id);
    const std::vector<uint32_t> expectedThreads =
        GetParam().everyThread ? crashed.report.threadIds : std::vector<uint32_t>{crashed.report.threadIds.front()};
    // Compared as sets, because the dump may list its threads in another order than the report.
    EXPECT_EQ(std::set<uint32_t>(dumpedThreads.begin(), dumpedThreads.end()),
              std::set<uint32_t>(expectedThreads.begin(), expectedThreads.end()));
    // On Linux the exception code is the signal number, 11 for SIGSEGV, and the flags hold the
    // signal's si_code.
    EXPECT_EQ(dump.exceptionCode, 11u);
    EXPECT_EQ(dump.exceptionFlags, 1u) << "SEGV_MAPERR";
    EXPECT_EQ(dump.exceptionThread, crashed.report.threadIds.front());
    EXPECT_EQ(dump.pid, static_cast<uint32_t>(crashed.report.pid));
    const MinidumpParser::Module* module = dump.ModuleAt(dump.exceptionRip);
    ASSERT_NE(module, nullptr) << "the fault's instruction lies in no module";
    EXPECT_EQ(fs::path(module->name).filename(), "CrashingHelper");
    EXPECT_EQ(module->codeViewSignature, 0x4270454cu);
    EXPECT_GT(module->buildIdSize, 0u);
    // The marker is a local variable of the crashing function, so finding it shows that the dumped
    // stack covers the live frame at its real address.
    const auto marker = dump.ReadMemory(crashed.report.markerAddress, sizeof(StackMarker));
    ASSERT_TRUE(marker.has_value()) << "the marker's stack is not in the dump";
    uint64_t value = 0;
    std::memcpy(&value, marker->data(), sizeof(value));
    EXPECT_EQ(value, StackMarker);
}

INSTANTIATE_TEST_SUITE_P(Tracing, MinidumpTest,
                         ::testing::Values(DumpCase{"Traced", false, true}, DumpCase{"TracingRefused", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MinidumpReaderTest, StandardDebuggerReadsTheDump)
{
    if (!fs::exists("/usr/bin/lldb-14"))
        GTEST_SKIP() << "lldb-14 is installed by scripts/setup.sh";
    CrashServerHarness server;
    ASSERT_TRUE(server.Started());
    const CrashedHelper crashed = CrashHelper(server, "u@test");
    ASSERT_FALSE(crashed.dump.path.empty());
    // Room for "0x", 16 hex digits and the terminator, 19 characters in all.
    char marker[32];
    std::snprintf(marker, sizeof(marker), "0x%llx", static_cast<unsigned long long>(crashed.report.markerAddress));
    // Batch mode makes lldb quit after the commands. The memory command prints one 8-byte word in
    // hex at the marker, and the error stream is merged in so that a failure shows the reason.
    const std::string output = RunCommand("/usr/bin/lldb-14 -b -c '" + crashed.dump.path
                                          + "' -o 'process status' -o 'thread list' -o 'memory read -s8 -fx -c1 "
                                          + marker + "' 2>&1");
    EXPECT_NE(output.find("stop reason = signal SIGSEGV"), std::string::npos) << output;
    EXPECT_NE(output.find("Process " + std::to_string(crashed.report.pid)), std::string::npos) << output;
    for (uint32_t id : crashed.report.threadIds)
        EXPECT_NE(output.find("tid = " + std::to_string(id)), std::string::npos) << "thread " << id << "\n" << output;
    EXPECT_NE(output.find("0x5eedc0de5eedc0de"), std::string::npos) << output;
}

// Past its time bound a dump is written with what the request itself carried: the crashing
// thread's registers and stack, without the other threads or the modules' files.
TEST(MinidumpBoundTest, DumpPastItsTimeBoundHoldsTheCrashingThread)
{
    // Tracing is allowed here, so the missing threads and modules come from the bound of 0 ms and
    // not from a refusal.
    CrashServerHarness server(false, std::chrono::milliseconds(0));
    ASSERT_TRUE(server.Started());
    const CrashedHelper crashed = CrashHelper(server, "u@test");
    ASSERT_FALSE(crashed.dump.path.empty());
    const MinidumpParser dump(crashed.dump.path);
    // Stops the test on any other count, which keeps the index below in range.
    ASSERT_EQ(dump.threads.size(), 1u);
    EXPECT_EQ(dump.threads[0].id, crashed.report.threadIds.front());
    EXPECT_EQ(dump.exceptionCode, 11u);
    EXPECT_TRUE(dump.modules.empty());
    const auto marker = dump.ReadMemory(crashed.report.markerAddress, sizeof(StackMarker));
    ASSERT_TRUE(marker.has_value());
    uint64_t value = 0;
    std::memcpy(&value, marker->data(), sizeof(value));
    EXPECT_EQ(value, StackMarker);
}
