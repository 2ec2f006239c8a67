/*
 * Checks the package paths, waits, and starts the installer with them. Run does its waiting,
 * launching and reporting through the functions in Settings, so each can be replaced. The real
 * launch, StartDetached, forks twice and learns through a pipe whether the exec worked.
 */
#include "PatchRunner.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const std::chrono::milliseconds DefaultDelay(10000);

void WriteErrorLine(const std::string& line)
{
    const std::string text = line + "\n";
    (void)::write(STDERR_FILENO, text.data(), text.size());
}

// The first argument that is not an absolute path, or nullptr.
const std::string* FirstRelativePath(const std::vector<std::string>& arguments)
{
    // An empty argument is refused as well, and one bad argument refuses them all.
    for (const std::string& argument : arguments)
        if (argument.empty() || argument[0] != '/')
            return &argument;
    return nullptr;
}

// In the detached installer's process: starts the program, or reports its errno through
// `report` (closed on a successful exec) and ends.
[[noreturn]] void ExecInstaller(std::vector<char*>& arguments, int report)
{
    if (::chdir("/") == 0)
        ::execvp(arguments[0], arguments.data());
    // Reached when either the chdir or the exec failed. Saved at once, since the write may change
    // errno.
    const int error = errno;
    (void)::write(report, &error, sizeof(error));
    ::_exit(127);
}
}

PatchRunner::Settings PatchRunner::Defaults()
{
    return {DefaultDelay, SplitWords(SHOPDESK_PATCH_INSTALLER),
            [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); }, StartDetached,
            WriteErrorLine};
}

PatchRunner::Settings PatchRunner::FromEnvironment()
{
    Settings settings = Defaults();
    // An empty variable counts as unset; text that is no number gives a delay of 0.
    if (const char* delay = std::getenv("SHOPDESK_PATCH_DELAY_MS"); delay && *delay)
        settings.delay = std::chrono::milliseconds(std::atoll(delay));
    if (const char* installer = std::getenv("SHOPDESK_PATCH_INSTALLER"); installer && *installer)
        settings.installer = SplitWords(installer);
    return settings;
}

int PatchRunner::Run(const Settings& settings, const std::vector<std::string>& arguments)
{
    if (const std::string* relative = FirstRelativePath(arguments))
    {
        settings.output("Patchrunner: refused, not an absolute package path: \"" + *relative + "\"");
        return Refused;
    }
    settings.sleep(settings.delay);
    std::vector<std::string> command = settings.installer;
    // "--" ends the installer's options. "inst -i" with "/tmp/a" becomes inst, -i, --, /tmp/a.
    if (!arguments.empty())
        command.push_back("--");
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (command.empty() || !settings.launch(command))
        settings.output("Patchrunner: the installer could not be started");
    return Done;
}

std::vector<std::string> PatchRunner::SplitWords(const std::string& command)
{
    // Splits at white space only: quotes mean nothing, so no word can contain a blank.
    std::istringstream words(command);
    std::vector<std::string> result;
    for (std::string word; words >> word;)
        result.push_back(word);
    return result;
}

bool PatchRunner::StartDetached(const std::vector<std::string>& command)
{
    // Points into the strings of `command` and is built before the fork, so the child has nothing
    // to allocate.
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    // Written only when the exec fails: a successful exec closes it empty.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(report[0]);
        ::setsid();
        // The process between ends right away, which orphans the installer and leaves its reaping
        // to the system.
        const pid_t installer = ::fork();
        if (installer == 0)
            ExecInstaller(arguments, report[1]);
        // A failed second fork takes the same way back as a failed exec.
        if (installer < 0)
        {
            const int error = errno;
            (void)::write(report[1], &error, sizeof(error));
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    // Waits only for the short-lived process between, so that it does not stay a zombie.
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    int error = 0;
    ssize_t length;
    // Blocks until every copy of the write end is closed, so ours has to be closed before this. No
    // bytes mean the exec succeeded; an errno means it did not.
    while ((length = ::read(report[0], &error, sizeof(error))) < 0 && errno == EINTR)
    {
    }
    ::close(report[0]);
    // A failed first fork leaves the pipe empty too, so the length alone would look like success.
    return child > 0 && length == 0;
}
