/*
 * Starts a program with posix_spawn, follows it by polling waitpid and ends it by signal.
 * IsRunning, WaitForExit and Stop go through Reap, which records the exit once in exit_ and
 * collects the last output. Captured output gathers in output_ through a non-blocking pipe that
 * the waiting loop keeps emptying. PidsRunning and StopPid work from /proc instead, since waitpid
 * answers only for children.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
const std::chrono::milliseconds ChildPollPeriod(2);

// Owns the spawn attributes and file actions for the length of one posix_spawn call.
class SpawnSetup
{
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        sigset_t none;
        sigemptyset(&none);
        // A blocked signal stays blocked across exec; with SIGTERM blocked, Stop would have to
        // fall back on SIGKILL.
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // exec resets handled signals but leaves ignored ones ignored, so a test process that
        // ignores SIGPIPE would pass that on.
        for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

// The pointers lead into the strings' own buffers: the vector given must outlive the spawn call
// unchanged. The null entry ends the array, as exec expects.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Running or stopped, not a zombie waiting for a parent that may never reap it.
bool IsAlive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The name in parentheses may itself hold spaces and parentheses, so the last one counts: in
    // "42 (a) b) S 1" it is at index 8 and the state S at 10.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size())
        return false;
    const char state = line[nameEnd + 2];
    return state != 'Z' && state != 'X';
}

bool WaitUntilGone(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (IsAlive(pid))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(ChildPollPeriod);
    }
    return true;
}
}

// Generous: a program under the sanitizers saves its state before it ends.
const std::chrono::milliseconds ChildProcess::DefaultStopGrace(10000);

std::string ChildProcess::Exit::Describe() const
{
    if (exited)
        return "exit code " + std::to_string(code);
    return "signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
}

// The code and the signal have a meaning only for their own kind of end: status 0x0300 gives code
// 3 and signal 0, status 15 gives code -1 and signal 15.
ChildProcess::Exit ChildProcess::Exit::FromWaitStatus(int status)
{
    Exit exit;
    exit.exited = WIFEXITED(status);
    exit.code = exit.exited ? WEXITSTATUS(status) : -1;
    exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return exit;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const Options& options)
    : program_(program)
{
    SpawnSetup setup;
    int pipeEnds[2] = {-1, -1};
    if (options.output == Output::Capture)
    {
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe for the output of " + program);
        // The copy on standard output loses the close-on-exec flag that both pipe ends carry, so
        // the child keeps just that one.
        posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[1], STDOUT_FILENO);
    }
    else if (options.output == Output::Discard)
    {
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingFolder.c_str());

    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = options.environment;
    std::vector<char*> argv = PointersTo(argumentTexts);
    std::vector<char*> envp = PointersTo(environmentTexts);
    char** environment = options.environment.empty() ? environ : envp.data();
    const bool searchPath = program.find('/') == std::string::npos;
    const int error = searchPath ? posix_spawnp(&pid_, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environment)
                                 : posix_spawn(&pid_, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environment);
    // The child writes through its own copy; while this one stayed open, a read could never report
    // the end of the output.
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    if (error != 0)
    {
        if (pipeEnds[0] >= 0)
            ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    }
    outputPipe_ = pipeEnds[0];
    // Lets ReadOutput take what is there and return instead of waiting for the child to write.
    if (outputPipe_ >= 0)
        ::fcntl(outputPipe_, F_SETFL, ::fcntl(outputPipe_, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    try
    {
        Stop();
    }
    catch (...)
    {
        // Nothing more can be done for a child that will not end.
    }
    if (outputPipe_ >= 0)
        ::close(outputPipe_);
}

// Once a child is reaped its pid may go to another process, so a recorded exit is answered without
// a further waitpid. WNOHANG asks without blocking; 0 waits for the end.
bool ChildProcess::Reap(int options)
{
    if (exit_)
        return true;
    int status = 0;
    pid_t reaped;
    do
        reaped = ::waitpid(pid_, &status, options);
    while (reaped < 0 && errno == EINTR);
    if (reaped != pid_)
        return false;
    exit_ = Exit::FromWaitStatus(status);
    // What the child wrote just before it ended still sits in the pipe.
    ReadOutput();
    return true;
}

bool ChildProcess::IsRunning()
{
    return !Reap(WNOHANG);
}

std::optional<ChildProcess::Exit> ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    // The child is asked before the clock, so a time-out of zero still gives one check.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Reap(WNOHANG))
    {
        // A child that fills the pipe would wait for us while we wait for it.
        ReadOutput();
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(ChildPollPeriod);
    }
    return exit_;
}

ChildProcess::Exit ChildProcess::Stop(std::chrono::milliseconds grace)
{
    if (exit_)
        return *exit_;
    ::kill(pid_, SIGTERM);
    if (const auto ended = WaitForExit(grace))
        return *ended;
    ::kill(pid_, SIGKILL);
    Reap(0);
    return *exit_;
}

void ChildProcess::ReadOutput()
{
    if (outputPipe_ < 0)
        return;
    char buffer[4096];
    for (;;)
    {
        // A count of 0 (every write end closed) and an error such as EAGAIN (nothing there yet)
        // both end the loop; only an interrupted read is tried again.
        const ssize_t count = ::read(outputPipe_, buffer, sizeof buffer);
        if (count > 0)
            output_.append(buffer, static_cast<std::size_t>(count));
        else if (count < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

std::string ChildProcess::GetOutput()
{
    ReadOutput();
    return output_;
}

std::vector<pid_t> ChildProcess::PidsRunning(const std::string& program)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    // The exe links in /proc name the resolved path, so links in the wanted path are resolved
    // before comparing.
    const fs::path wanted = fs::weakly_canonical(program, ignored);
    std::vector<pid_t> pids;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ignored))
    {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable;
        const fs::path executable = fs::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable && executable == wanted)
            pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

// When SIGTERM cannot be sent, a pid that no longer exists answers true and a live process of
// another user answers false. The grace period counts once for each signal, so the call can take
// twice that long.
bool ChildProcess::StopPid(pid_t pid, std::chrono::milliseconds grace)
{
    if (::kill(pid, SIGTERM) != 0)
        return !IsAlive(pid);
    if (WaitUntilGone(pid, grace))
        return true;
    ::kill(pid, SIGKILL);
    return WaitUntilGone(pid, grace);
}
