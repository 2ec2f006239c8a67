// What the program costs until a merchant opens a conversation.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"

namespace
{
struct ProcessEntry
{
    pid_t parent = 0;
    std::string name;
};

std::map<pid_t, ProcessEntry> RunningProcesses()
{
    std::map<pid_t, ProcessEntry> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        const size_t open = std::getline(stat, line) ? line.find('(') : std::string::npos;
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        ProcessEntry process;
        process.name = line.substr(open + 1, close - open - 1);
        if (rest >> state >> process.parent)
            processes[static_cast<pid_t>(std::stol(pid))] = process;
    }
    return processes;
}

bool Descends(const std::map<pid_t, ProcessEntry>& processes, pid_t pid, pid_t root)
{
    for (auto found = processes.find(pid); found != processes.end(); found = processes.find(found->second.parent))
        if (found->second.parent == root)
            return true;
    return false;
}

// WebKit's web and network processes the program started.
std::vector<std::string> WebProcessesOf(pid_t program)
{
    const auto processes = RunningProcesses();
    std::vector<std::string> found;
    for (const auto& [pid, process] : processes)
        if (process.name.rfind("WebKit", 0) == 0 && Descends(processes, pid, program))
            found.push_back(process.name);
    return found;
}
}

TEST(StartupEndToEnd, NoWebProcessRunsUntilAConversationNeedsItsPages)
{
    EndToEnd e2e;
    const ChildProcess* program = StartLoggedInAsDemo(e2e);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(WaitForMainBar(e2e), 0u) << "no main bar";
    EXPECT_EQ(WebProcessesOf(program->GetPid()), std::vector<std::string>{});
}
