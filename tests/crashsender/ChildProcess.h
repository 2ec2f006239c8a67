/*
 * Starts a program with posix_spawn, talks to it through pipes and collects how it ended. The
 * constructor does the whole start; afterwards ReadLine takes the output line by line, CloseStdin
 * signals the end of input, and Wait or ExitCode give the result. The wait status is kept once the
 * child is reaped, so later calls answer from it. A child without a collected status is killed and
 * reaped by the destructor.
 */
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A program the test starts: stdin and stdout are pipes, stderr goes to a file; the environment
// is the test's own with the given changes.
class ChildProcess
{
public:
    // The first argument is the path of the program, as posix_spawn does not search PATH, so the
    // list must not be empty.
    ChildProcess(const std::vector<std::string>& arguments, const std::string& stderrPath,
                 const std::map<std::string, std::string>& environment = {})
    {
        int input[2], output[2];
        // The copies made for descriptors 0 and 1 lose the close-on-exec flag, while the originals
        // vanish at exec. Without the flag the child would hold the write end of its own stdin and
        // never see it end.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable)
        {
            const std::string text = *variable;
            // Inherited variables named in the map are left out here and added below with their
            // new value: {"LANG", "C"} replaces LANG, while {"LANG", Unset} only removes it.
            if (!environment.count(text.substr(0, text.find('='))))
                variables.push_back(text);
        }
        for (const auto& [name, value] : environment)
            if (value != Unset)
                variables.push_back(name + "=" + value);
        // Both arrays point into the strings' own buffers, so the strings must stay untouched
        // until the spawn.
        std::vector<char*> argv, envp;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        // The child has its own copies of its pipe ends by now. If this process kept output[1]
        // open, ReadLine would never see the end of the output.
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        stdin_ = input[1];
        stdout_ = output[0];
    }

    ~ChildProcess()
    {
        CloseStdin();
        if (stdout_ >= 0)
            ::close(stdout_);
        // Once the status is known the child has been reaped and its pid may belong to another
        // process, so no signal is sent then.
        if (pid_ > 0 && !status_)
        {
            ::kill(pid_, SIGKILL);
            Wait(std::chrono::seconds(10));
        }
    }

    // The value that removes a variable from the child's environment.
    static constexpr const char* Unset = "\x01unset";

    pid_t Pid() const { return pid_; }

    // Gives the next line without its newline, or nothing on timeout, end of output or a read
    // error. The timeout covers the whole line, however many reads it takes. A last piece without
    // a newline stays in the buffer and is not returned.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;)
        {
            // One read may bring several lines: after "a\nb\nc" this call gives "a", the next
            // gives "b" without reading, and "c" waits for its newline.
            const size_t end = buffered_.find('\n');
            if (end != std::string::npos)
            {
                const std::string line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            struct pollfd wait = {stdout_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[512];
            const ssize_t length = ::read(stdout_, chunk, sizeof(chunk));
            if (length <= 0)
                return std::nullopt;
            buffered_.append(chunk, static_cast<size_t>(length));
        }
    }

    void CloseStdin()
    {
        if (stdin_ >= 0)
            ::close(stdin_);
        // Makes a second call, or the destructor's, do nothing; the old number may stand for
        // another file by then.
        stdin_ = -1;
    }

    // The wait status once the child ended within the time, else nothing.
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!status_)
        {
            // Look without consuming: a tracing server in this process waits for the child's
            // stops, which any thread of the tracer's process would otherwise take away.
            siginfo_t info = {};
            // With WNOHANG, waitid also returns 0 when there is nothing to report; si_pid then
            // keeps its zero, which the comparison catches. The codes let only a real end through,
            // not a stop.
            if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_
                && (info.si_code == CLD_EXITED || info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED))
            {
                ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED);
                // Rebuilds the status in the form waitpid gives, for WIFEXITED and its kin: exit
                // code 3 becomes 3 << 8 = 768, death by signal 11 becomes 11. The core dump bit is
                // not carried over.
                status_ = info.si_code == CLD_EXITED ? (info.si_status & 0xFF) << 8 : info.si_status & 0x7F;
            }
            else if (std::chrono::steady_clock::now() >= deadline)
                break;
            else
                ::usleep(2000);
        }
        return status_;
    }

    // The exit code, or -1 when the child did not end by itself in time.
    int ExitCode(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const std::optional<int> status = Wait(timeout);
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    // Bytes already read from the pipe but not yet returned as a line.
    std::string buffered_;
    std::optional<int> status_;
};
