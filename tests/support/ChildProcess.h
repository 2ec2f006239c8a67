#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program that a test starts with posix_spawn (no shell between: arguments reach it as
// given) and ends by its pid. The child starts with the default handling of the usual signals
// and no signal blocked, whatever the test process does, and reads nothing from the test's
// input. A child still running when the object goes is stopped and reaped.
class ChildProcess
{
public:
    // How a child ended: by exit() with a code, or by a signal.
    struct Exit
    {
        bool exited = false;
        int code = -1;
        int signal = 0;

        bool Succeeded() const { return exited && code == 0; }
        bool KilledBy(int signalNumber) const { return !exited && signal == signalNumber; }
        // "exit code 3", "signal 15 (Terminated)".
        std::string Describe() const;
        static Exit FromWaitStatus(int status);
    };

    enum class Output
    {
        // Standard output and error go where the test's go (sanitizer reports show in the log).
        Inherit,
        // Standard output is kept for Output(); standard error goes where the test's goes.
        Capture,
        // Both go to /dev/null: for helpers that leave a daemon behind, which must not hold
        // the test's output open.
        Discard,
    };

    struct Options
    {
        // "NAME=value" entries; empty: the test process's environment.
        std::vector<std::string> environment;
        // Empty: the test process's working folder.
        std::string workingFolder;
        Output output = Output::Inherit;
    };

    // `program` is a path, or a name looked up in the test process's PATH. Throws when the
    // program cannot be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t GetPid() const { return pid_; }
    const std::string& GetProgram() const { return program_; }

    bool IsRunning();
    // The exit, once the child has ended within the time-out.
    std::optional<Exit> WaitForExit(std::chrono::milliseconds timeout);
    // SIGTERM, then SIGKILL when the child has not ended within the grace period; answers
    // how it ended (at once when it had already ended).
    Exit Stop(std::chrono::milliseconds grace = DefaultStopGrace);
    // What the child has written to its standard output so far (Output::Capture).
    std::string GetOutput();

    // The processes whose /proc/<pid>/exe is this program (zombies excluded), children or not.
    static std::vector<pid_t> PidsRunning(const std::string& program);
    // Ends a process that need not be a child of the test the same way as Stop; answers
    // whether it is gone.
    static bool StopPid(pid_t pid, std::chrono::milliseconds grace = DefaultStopGrace);

    static const std::chrono::milliseconds DefaultStopGrace;

private:
    void ReadOutput();
    bool Reap(int options);

    std::string program_;
    pid_t pid_ = -1;
    int outputPipe_ = -1;
    std::string output_;
    std::optional<Exit> exit_;
};
