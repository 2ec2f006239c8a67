#include "PatchRunner.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const std::chrono::milliseconds DefaultDelay(10000);
}

PatchRunner::Settings PatchRunner::Defaults()
{
    return {DefaultDelay, SplitWords(SHOPDESK_PATCH_INSTALLER)};
}

PatchRunner::Settings PatchRunner::FromEnvironment()
{
    Settings settings = Defaults();
    if (const char* delay = std::getenv("SHOPDESK_PATCH_DELAY_MS"); delay && *delay)
        settings.delay = std::chrono::milliseconds(std::atoll(delay));
    if (const char* installer = std::getenv("SHOPDESK_PATCH_INSTALLER"); installer && *installer)
        settings.installer = SplitWords(installer);
    return settings;
}

int PatchRunner::Run(const Settings& settings, const std::vector<std::string>& arguments)
{
    std::this_thread::sleep_for(settings.delay);
    std::vector<std::string> command = settings.installer;
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (!command.empty())
        StartDetached(command);
    return 0;
}

std::vector<std::string> PatchRunner::SplitWords(const std::string& command)
{
    std::istringstream words(command);
    std::vector<std::string> result;
    for (std::string word; words >> word;)
        result.push_back(word);
    return result;
}

// A double fork: the installer is reaped by the system and outlives us in a session of its own.
void PatchRunner::StartDetached(const std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0)
    {
        ::setsid();
        if (::fork() == 0 && ::chdir("/") == 0)
            ::execvp(arguments[0], arguments.data());
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}
