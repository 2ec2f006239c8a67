/*
 * Checks when the crash server ends, with which exit code and with which lines, mostly by running
 * it as a separate program and once by running CrashServerApp on a thread of the test. A server's
 * lines are read back from the file that takes its stderr. Clients are helper processes that stay
 * registered until their stdin closes, or that crash. A test with clients waits until the server
 * is ready before it starts them, and collects the server's exit code after they have ended, since
 * a registered client keeps the server running.
 */
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "ChildProcess.h"
#include "CrashRendezvous.h"
#include "CrashServerApp.h"
#include "TestFolders.h"
#include "WaitUntil.h"

namespace
{
namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

std::string ServerPath()
{
    return TestFolders::ProgramFolder() + "/Crashsender";
}

std::string HelperPath()
{
    return TestFolders::ProgramFolder() + "/CrashingHelper";
}

// A file that can't be opened gives no lines, just like an empty one, so a test can poll before
// anything was written.
std::vector<std::string> LinesOf(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// The crash server program, started by the test and ready to serve.
class ServerProcess
{
public:
    // The counter gives each server of this test process its own file: two servers both named
    // "server" write to server-1.err and server-2.err if they are the first two, and their lines
    // don't mix.
    explicit ServerProcess(const std::string& name, const Environment& environment = {})
        : stderrPath_(TestFolders::Temp() + "/" + name + "-" + std::to_string(++started_) + ".err")
        , process_({ServerPath()}, stderrPath_, environment)
    {
    }

    // Asks whether some server runs, not whether this one does. With two servers, the first has to
    // be ready before the second is started.
    bool WaitUntilReady() { return WaitUntil([] { return CrashRendezvous::IsServerRunning(); }); }
    int ExitCode() { return process_.ExitCode(); }
    // A wait of zero only polls; no status yet means the process still runs.
    bool IsRunning() { return !process_.Wait(std::chrono::milliseconds(0)).has_value(); }
    std::vector<std::string> Lines() const { return LinesOf(stderrPath_); }

private:
    static inline int started_ = 0;
    std::string stderrPath_;
    ChildProcess process_;
};

// A registered client that ends when told.
class RegisteredHelper
{
public:
    explicit RegisteredHelper(const std::vector<std::string>& jids)
        : process_(Arguments(jids), TestFolders::Temp() + "/helper.err")
    {
        // Blocks until the helper prints its first line, so a test goes on only once the helper
        // has spoken. A line "pid=123" gives 123; a missing or different line leaves pid_ at 0,
        // which the tests check for.
        const auto line = process_.ReadLine();
        if (line && line->rfind("pid=", 0) == 0)
            pid_ = std::stoi(line->substr(4));
    }

    pid_t Pid() const { return pid_; }
    int End()
    {
        // The closed stdin is what tells the helper to end, so it comes before the wait for the
        // exit code.
        process_.CloseStdin();
        return process_.ExitCode();
    }

private:
    static std::vector<std::string> Arguments(const std::vector<std::string>& jids)
    {
        std::vector<std::string> arguments = {HelperPath(), "register"};
        arguments.insert(arguments.end(), jids.begin(), jids.end());
        return arguments;
    }

    ChildProcess process_;
    pid_t pid_ = 0;
};

// What the server prints when its last client ends, in this order. The first two lines belong to
// one client; the third appears only when no other client is left, so a test with two clients
// looks for the line at index 1.
std::vector<std::string> EndLines(pid_t pid)
{
    const std::string id = std::to_string(pid);
    return {"Client disconnected, pid = " + id, "Client reference is zero, remove it, pid = " + id,
            "No client connected, exit"};
}
}

struct RegistrationCase
{
    const char* name;
    std::vector<std::string> jids;
};

class CrashServerRegistrationTest : public ::testing::TestWithParam<RegistrationCase>
{
};

// However often a process registers, its end is reported once and ends the server.
TEST_P(CrashServerRegistrationTest, ClientThatEndsEndsTheServer)
{
    ServerProcess server("server");
    ASSERT_TRUE(server.WaitUntilReady());
    RegisteredHelper helper(GetParam().jids);
    ASSERT_GT(helper.Pid(), 0);
    EXPECT_EQ(helper.End(), 0);
    EXPECT_EQ(server.ExitCode(), 0);
    // One connect line for each registration, but the end lines only once: the jids "-" and
    // "u@test" give two connect lines and three end lines, five in all.
    std::vector<std::string> expected(GetParam().jids.size(), "Client connected, pid = " + std::to_string(helper.Pid()));
    for (const std::string& line : EndLines(helper.Pid()))
        expected.push_back(line);
    EXPECT_EQ(server.Lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Registrations, CrashServerRegistrationTest,
                         ::testing::Values(RegistrationCase{"Once", {"u@test"}},
                                           RegistrationCase{"AgainAfterLogin", {"-", "u@test"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashServerTest, SecondInstanceEndsWithThreeWhileTheFirstServes)
{
    ServerProcess first("first");
    ASSERT_TRUE(first.WaitUntilReady());
    ServerProcess second("second");
    // The second server is gone before the helper starts, so the helper can register only with the
    // first.
    EXPECT_EQ(second.ExitCode(), 3);
    RegisteredHelper helper({"u@test"});
    ASSERT_GT(helper.Pid(), 0) << "the first server no longer serves";
    helper.End();
    EXPECT_EQ(first.ExitCode(), 0);
}

TEST(CrashServerTest, AClientsProbeOfTheMarkerAsTheServerTakesItDoesNotEndTheServer)
{
    // A client asks whether the server runs by holding a shared lock on the marker for a moment.
    ASSERT_TRUE(AppFolders::EnsurePrivate(AppFolders::RuntimeFolder()));
    // Closing this descriptor has to drop the lock. A flock belongs to the open file, which a
    // forked child shares; O_CLOEXEC closes the child's descriptor on exec, so the server program
    // can't keep the shared lock alive after the test's close.
    const int probe = ::open(CrashRendezvous::ReadyPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(probe, 0);
    ASSERT_EQ(::flock(probe, LOCK_SH), 0);
    ServerProcess server("server");
    // The server goes for the marker once its socket listens; the probe outlasts that moment.
    ASSERT_TRUE(WaitUntil([] { return fs::exists(CrashRendezvous::SocketPath()); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(probe);
    EXPECT_TRUE(server.WaitUntilReady());
    EXPECT_TRUE(server.IsRunning());
}

TEST(CrashServerTest, EndsOnlyWhenBothClientsHaveEnded)
{
    ServerProcess server("server");
    ASSERT_TRUE(server.WaitUntilReady());
    RegisteredHelper first({"a@test"});
    RegisteredHelper second({"b@test"});
    ASSERT_GT(first.Pid(), 0);
    ASSERT_GT(second.Pid(), 0);
    first.End();
    // Waits until the server has removed the first client. Checked any earlier, IsRunning would
    // also be true for a server that was about to end wrongly with one client left.
    ASSERT_TRUE(WaitUntil([&] {
        const auto lines = server.Lines();
        return std::find(lines.begin(), lines.end(), EndLines(first.Pid())[1]) != lines.end();
    }));
    EXPECT_TRUE(server.IsRunning());
    second.End();
    EXPECT_EQ(server.ExitCode(), 0);
}

struct ServerStartCase
{
    const char* name;
    Environment environment;
    mode_t runtimeFolderMode;
    int exitCode;
    std::vector<std::string> lines;
};

class CrashServerStartTest : public ::testing::TestWithParam<ServerStartCase>
{
};

TEST_P(CrashServerStartTest, EndsWithItsCode)
{
    // The folder has to exist before its mode is changed, and EnsurePrivate comes first because it
    // is the mode of the case that the server must find. The expectations don't leave the test, so
    // the mode is set back even when they fail.
    const std::string runtime = AppFolders::RuntimeFolder();
    ASSERT_TRUE(AppFolders::EnsurePrivate(runtime));
    ::chmod(runtime.c_str(), GetParam().runtimeFolderMode);
    ServerProcess server("server", GetParam().environment);
    EXPECT_EQ(server.ExitCode(), GetParam().exitCode);
    EXPECT_EQ(server.Lines(), GetParam().lines);
    ::chmod(runtime.c_str(), 0700);
}

// The exit code tells the ends apart: 0 when no client came within 50 ms, 1 when there is no place
// for the data folder, and 3 for a runtime folder open to the group, the same code a second
// instance gives. The two failed starts print no line.
INSTANTIATE_TEST_SUITE_P(
    Starts, CrashServerStartTest,
    ::testing::Values(
        ServerStartCase{"NoClientWithinTheIdleTime", {{"SHOPDESK_CRASH_IDLE_MS", "50"}}, 0700, 0, {"No client connected, exit"}},
        ServerStartCase{"NoDataFolder", {{"HOME", ChildProcess::Unset}, {"XDG_DATA_HOME", ChildProcess::Unset}}, 0700, 1, {}},
        ServerStartCase{"RuntimeFolderOpenToTheGroup", {}, 0750, 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An upload still running keeps the server alive after its crashed client has ended, also
// when the client registered twice; once it finishes, the server ends.
TEST_P(CrashServerRegistrationTest, UploadOutlivesTheCrashedClient)
{
    // Each upload waits on this until set_value, so the test decides how long the upload lasts.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex lock;
    std::vector<std::string> lines;
    std::vector<DumpUploadJob> jobs;
    CrashServerSettings settings;
    settings.output = [&](const std::string& line) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(line);
    };
    settings.upload = [&](const DumpUploadJob& job) {
        {
            std::lock_guard<std::mutex> guard(lock);
            jobs.push_back(job);
        }
        // The lock is released before this wait. Held here, it would block the output callback and
        // the test's own polls until the upload was released.
        released.wait();
    };
    CrashServerApp app(settings);
    auto exitCode = std::async(std::launch::async, [&] { return app.Run(); });
    ASSERT_TRUE(WaitUntil([] { return CrashRendezvous::IsServerRunning(); }));

    std::vector<std::string> arguments = {HelperPath(), "crash"};
    arguments.insert(arguments.end(), GetParam().jids.begin(), GetParam().jids.end());
    ChildProcess helper(arguments, TestFolders::Temp() + "/helper.err");
    const auto helperStatus = helper.Wait();
    ASSERT_TRUE(helperStatus.has_value());
    ASSERT_TRUE(WIFSIGNALED(*helperStatus)) << "exit code " << WEXITSTATUS(*helperStatus);
    const std::string pid = std::to_string(helper.Pid());
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(lock);
        return std::find(lines.begin(), lines.end(), "Client disconnected, pid = " + pid) != lines.end();
    })) << ::testing::PrintToString(lines) << " helper " << pid;
    // A wait of zero that times out shows that Run has not returned although the client is gone.
    EXPECT_EQ(exitCode.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(lock);
        return !jobs.empty();
    }));
    {
        std::lock_guard<std::mutex> guard(lock);
        // A client that registered twice still gives one job, with the later jid: "-" and then
        // "u@test" gives "u@test".
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].userJid, "u@test");
        EXPECT_EQ(jobs[0].pid, static_cast<uint32_t>(helper.Pid()));
    }
    release.set_value();
    ASSERT_EQ(exitCode.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(exitCode.get(), 0);
    // Only the last three lines are compared in order. The start line is looked for anywhere,
    // because its place among the earlier lines is not checked.
    std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Finish dump client, pid = " + pid,
                                              "Client reference is zero, remove it, pid = " + pid,
                                              "No client connected, exit"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Start dump client, pid = " + pid), lines.end());
}

// A client whose memory map names a FIFO where a module was: the server writes its dump
// without waiting on the FIFO, serves the next crash, and ends when its last client has.
TEST(CrashServerTest, ModuleReplacedByAFifoHoldsNobodyUp)
{
    // Nobody listens on port 1: the dumps are kept.
    ServerProcess server("server", {{"SHOPDESK_CRASH_UPLOAD_URL", "http://127.0.0.1:1/upload"}});
    ASSERT_TRUE(server.WaitUntilReady());
    // Counts the entries of the dump folder, or 0 while it doesn't exist. The test compares the
    // counts before and after, so dumps already there do no harm.
    const auto dumps = [] {
        return fs::exists(AppFolders::DumpFolder())
                   ? std::distance(fs::directory_iterator(AppFolders::DumpFolder()), fs::directory_iterator())
                   : 0;
    };
    const auto dumpsBefore = dumps();
    // A server whose only client ended rightly ends too: a client that stays keeps it there
    // for the second crash.
    RegisteredHelper staying({"u@test"});
    ASSERT_NE(staying.Pid(), 0);
    // Fresh for every run: a FIFO left by an earlier run would stop the helper.
    const std::string folder = TestFolders::Temp() + "/module-folder";
    fs::remove_all(folder);
    ASSERT_TRUE(AppFolders::Ensure(folder));
    ChildProcess hostile({HelperPath(), "fifo-crash", folder, "u@test"}, TestFolders::Temp() + "/hostile.err");
    ASSERT_TRUE(hostile.ReadLine().has_value());
    const auto hostileStatus = hostile.Wait();
    ChildProcess normal({HelperPath(), "crash", "u@test"}, TestFolders::Temp() + "/normal.err");
    ASSERT_TRUE(normal.ReadLine().has_value());
    const auto normalStatus = normal.Wait();
    ASSERT_TRUE(hostileStatus.has_value() && normalStatus.has_value());
    EXPECT_TRUE(WIFSIGNALED(*hostileStatus) && WIFSIGNALED(*normalStatus));

    EXPECT_EQ(staying.End(), 0);
    // The lines and the folder are read after the server's end, when it can no longer add a line
    // or rename a dump.
    EXPECT_EQ(server.ExitCode(), 0);
    const auto lines = server.Lines();
    for (pid_t pid : {hostile.Pid(), normal.Pid()})
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Start dump client, pid = " + std::to_string(pid)), lines.end())
            << ::testing::PrintToString(lines);
    // Neither upload can be delivered, so both dumps stay, each as one file: two more than before.
    EXPECT_EQ(dumps(), dumpsBefore + 2);
}
