/*
 * Lists /proc into a map from pid to parent and name, then climbs the parent links in that map to
 * pick out what descends from a given pid. The result is a snapshot, so a caller waiting for a
 * process to appear has to ask again.
 */
#pragma once

#include <sys/types.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The processes of the machine as /proc lists them, for what the program started: WebKit's
// web and network processes, helpers.
struct ProcessEntry
{
    pid_t parent = 0;
    // The kernel cuts this to 15 characters: WebKitWebProcess reads "WebKitWebProces".
    std::string name;
};

inline std::map<pid_t, ProcessEntry> RunningProcesses()
{
    std::map<pid_t, ProcessEntry> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error))
    {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process that ended since the listing gives no line; npos then skips it.
        const size_t open = std::getline(stat, line) ? line.find('(') : std::string::npos;
        // The name may itself hold spaces or parentheses, so the last ')' ends it: "7 (a) b) S 1"
        // gives "a) b", state S and parent 1.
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

inline bool Descends(const std::map<pid_t, ProcessEntry>& processes, pid_t pid, pid_t root)
{
    // Ends without a match once a parent is not in the map, such as 0 above pid 1. The root is not
    // its own descendant.
    for (auto found = processes.find(pid); found != processes.end(); found = processes.find(found->second.parent))
        if (found->second.parent == root)
            return true;
    return false;
}

// Every process the program started, directly or further down.
inline std::map<pid_t, ProcessEntry> DescendantsOf(pid_t program)
{
    std::map<pid_t, ProcessEntry> found;
    const auto processes = RunningProcesses();
    for (const auto& [pid, process] : processes)
        if (Descends(processes, pid, program))
            found.emplace(pid, process);
    return found;
}

// The names of WebKit's web and network processes the program started.
inline std::vector<std::string> WebProcessesOf(pid_t program)
{
    std::vector<std::string> found;
    for (const auto& [pid, process] : DescendantsOf(program))
        if (process.name.rfind("WebKit", 0) == 0)
            found.push_back(process.name);
    return found;
}
