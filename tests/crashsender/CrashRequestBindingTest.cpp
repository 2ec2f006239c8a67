/*
 * Checks that a crash server writes a dump only for the process that registered on a connection,
 * and only once. A helper program plays the client: it forks, crashes or asks twice as its
 * arguments say, and prints pids or results on its stdout. The tests compare these with what the
 * server harness noted as refused or dumped.
 */
#include <filesystem>
#include <regex>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CrashServerHarness.h"
#include "WaitUntil.h"

namespace
{
namespace fs = std::filesystem;

bool DumpFolderIsEmpty()
{
    return fs::is_empty(CrashServerHarness::DumpFolder());
}
}

struct ForkCase
{
    const char* name;
    // The word handed to the helper as its last argument; the test also branches on it.
    const char* parent;
};

class CrashRequestForkTest : public ::testing::TestWithParam<ForkCase>
{
};

// A socket outlives the process that registered on it: a child that holds it crashes, and its
// request for the parent's dump is refused, whether the parent still lives or has ended, and
// also from a process that took the ended parent's pid.
TEST_P(CrashRequestForkTest, ChildHoldingItsParentsConnectionGetsNoDump)
{
    const std::string how = GetParam().parent;
    // An orphaned child becomes ours, to be waited for.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    CrashServerHarness server;
    ASSERT_TRUE(server.Started());
    ChildProcess parent({CrashServerHarness::HelperPath(), "fork-crash", "u@test", how}, TestFolders::Temp() + "/helper.err");
    const auto line = parent.ReadLine();
    ASSERT_TRUE(line.has_value());
    std::smatch match;
    ASSERT_TRUE(std::regex_match(*line, match, std::regex(R"(pid=(\d+) child=(\d+))"))) << *line;
    const pid_t child = std::stoi(match[2]);
    pid_t crashed = child;
    // Here the helper itself waits for its child and passes on the fatal signal's number as its
    // own exit code.
    if (how == "parent-waits")
        EXPECT_EQ(parent.ExitCode(std::chrono::seconds(30)), SIGSEGV) << "the child's end";
    else
    {
        // This also reaps the parent. Until then its pid stays taken and could not be given to a
        // new process.
        EXPECT_EQ(parent.ExitCode(), 0);
        ASSERT_TRUE(server.WaitForExit(parent.Pid()));
        int status = 0;
        ASSERT_TRUE(WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, std::chrono::seconds(30)));
        if (how == "pid-reused")
        {
            // Exit code 100 is the helper's word that it could not choose the pid, so there is
            // nothing to check.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 100)
                GTEST_SKIP() << "a pid cannot be chosen here (clone3 with set_tid needs CAP_SYS_ADMIN)";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == SIGSEGV) << status;
            // The process that crashed bore the ended parent's pid, so the refusal is expected
            // under that number and not the child's.
            crashed = parent.Pid();
        }
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    }
    // Exactly one refusal, under the pid of the process that crashed and not of the one that
    // registered.
    EXPECT_EQ(server.Refused(), std::vector<pid_t>{crashed});
    EXPECT_TRUE(server.Dumps().empty());
    EXPECT_TRUE(DumpFolderIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Parents, CrashRequestForkTest,
                         ::testing::Values(ForkCase{"ParentEnded", "parent-ends"}, ForkCase{"ParentAlive", "parent-waits"},
                                           ForkCase{"ParentsPidReused", "pid-reused"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashRequestBindingTest, SecondDumpRequestOnOneConnectionIsRefused)
{
    CrashServerHarness server;
    ASSERT_TRUE(server.Started());
    ChildProcess helper({CrashServerHarness::HelperPath(), "request-twice", "u@test"}, TestFolders::Temp() + "/helper.err");
    // The helper prints the result of each request: 0 for the one that was served, 1 for the one
    // refused.
    EXPECT_EQ(helper.ReadLine(std::chrono::seconds(30)), std::optional<std::string>("first=0 second=1"));
    EXPECT_EQ(helper.ExitCode(), 0);
    // The refused request must not leave a second dump, nor undo the first.
    ASSERT_EQ(server.Dumps().size(), 1u);
    EXPECT_EQ(server.Dumps()[0].pid, helper.Pid());
    EXPECT_EQ(server.Refused(), std::vector<pid_t>{helper.Pid()});
}
