// A process that sends a burst of chat messages is killed (SIGKILL) in the middle of it; every
// message whose send result it reported true must be in its message store after reopening.
// The test program runs itself again as that process, selected by an environment variable.
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChatEngineFixture.h"
#include "Encryptor.h"
#include "SqlDatabase.h"

extern char** environ;

namespace
{
const char* const ReportFdVariable = "SHOPDESK_CRASH_REPORT_FD";
const int BurstSize = 3000;
const size_t KillAfterReports = 200;

void WriteLine(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    // Unbuffered: a line written is in the pipe even if the process dies the next moment.
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t result = ::write(fd, text.data() + written, text.size() - written);
        if (result <= 0)
            return;
        written += static_cast<size_t>(result);
    }
}

// Reads the child's lines until it closes the pipe, killing it once enough sends were reported.
class ChildReports
{
public:
    ChildReports(int fd, pid_t child) : fd_(fd), child_(child) {}

    bool ReadAll(std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string pending;
        char buffer[4096];
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return false;
            const ssize_t size = ::read(fd_, buffer, sizeof buffer);
            if (size <= 0)
                return true;
            pending.append(buffer, static_cast<size_t>(size));
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                Take(pending.substr(0, end));
        }
    }

    const std::string& DatabasePath() const { return databasePath_; }
    const std::vector<std::string>& Reported() const { return reported_; }
    bool Killed() const { return killed_; }

private:
    void Take(const std::string& line)
    {
        if (databasePath_.empty())
        {
            databasePath_ = line;
            return;
        }
        reported_.push_back(line);
        if (!killed_ && reported_.size() >= KillAfterReports)
        {
            ::kill(child_, SIGKILL);
            killed_ = true;
        }
    }

    int fd_;
    pid_t child_;
    std::string databasePath_;
    std::vector<std::string> reported_;
    bool killed_ = false;
};

std::vector<std::string> ChildEnvironment(int reportFd)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    variables.push_back(std::string(ReportFdVariable) + "=" + std::to_string(reportFd));
    // The child's own test folder lands inside this test's, which is removed afterwards.
    variables.push_back("TMPDIR=" + TestFolders::Temp());
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool IsStored(SqlDatabase& db, const std::string& uid)
{
    SqlStatement statement = db.PrepareStatement("SELECT count(*) FROM Message WHERE id = ?");
    statement.Bind(1, wxString::FromUTF8(uid));
    SqlResultSet rows = statement.ExecuteQuery();
    return rows.NextRow() && rows.GetInt(0) == 1;
}
}

class MessageStoreCrashTest : public ChatEngineFixture
{
protected:
    // The child's part: a burst of sends, each reported true written to the pipe at once; then
    // it waits to be killed.
    void SendBurstAndReport(int reportFd)
    {
        LogIn();
        KnowPeer(Buyer);
        client->GetMessageManager()->SetSendMessageCallback([reportFd](bool acked, const wxString& uid, const wxString&) {
            if (acked)
                WriteLine(reportFd, uid.utf8_string());
        });
        WriteLine(reportFd, AppFolders::UserFolder(Node) + "/data.db");
        for (int i = 0; i < BurstSize; ++i)
            client->SendMessageW(Outgoing(wxString::Format("burst message %d", i)));
        char never;
        // Blocks until the parent kills this process (or ends, closing the pipe).
        (void)::read(STDIN_FILENO, &never, 1);
        ::_exit(0);
    }

    pid_t SpawnChild(int reportFd, int stdinFd)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
        std::vector<std::string> arguments{"/proc/self/exe", "--gtest_filter=MessageStoreCrashTest.EveryReportedSendIsStoredAfterAKill"};
        std::vector<std::string> environment = ChildEnvironment(reportFd);
        std::vector<char*> argv = Pointers(arguments);
        std::vector<char*> envp = Pointers(environment);
        pid_t child = -1;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? child : -1;
    }
};

TEST_F(MessageStoreCrashTest, EveryReportedSendIsStoredAfterAKill)
{
    if (const char* reportFd = std::getenv(ReportFdVariable))
    {
        SendBurstAndReport(std::atoi(reportFd));
        return;
    }
    int reports[2];
    int input[2];
    ASSERT_EQ(::pipe2(reports, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    // The write end must survive into the child: only it keeps no close-on-exec flag.
    ::fcntl(reports[1], F_SETFD, 0);
    const pid_t child = SpawnChild(reports[1], input[0]);
    ::close(reports[1]);
    ::close(input[0]);
    ASSERT_GT(child, 0);

    ChildReports readBack(reports[0], child);
    const bool ended = readBack.ReadAll(std::chrono::seconds(90));
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(reports[0]);
    ::close(input[1]);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(readBack.Killed()) << "only " << readBack.Reported().size() << " sends were reported";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SqlDatabase db;
    db.Open(readBack.DatabasePath(), Encryptor::GetEncryptionKey());
    std::set<std::string> missing;
    for (const std::string& uid : readBack.Reported())
        if (!IsStored(db, uid))
            missing.insert(uid);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << readBack.Reported().size()
                                 << " reported sends are not in the store";
}
