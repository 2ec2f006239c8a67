/*
 * Reads /proc to find a process's descendants and add up their memory. One pass over all processes
 * yields a parent-to-children map, the tree is walked from the root through it, and each member's
 * Pss is then read separately. Processes may end in between; they then count as 0.
 */
#include "ProcessTreeMemory.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Every process's parent, from /proc/<pid>/stat (the parent follows the command's parenthesis).
std::multimap<pid_t, pid_t> ChildrenByParent()
{
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the listing and this read; it is then left out.
        if (!std::getline(stat, line))
            continue;
        // The command name may itself hold spaces and parentheses, so the last one is sought: "7
        // (a) b) S 1" leaves " S 1", state S and parent 1.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent)
            children.emplace(parent, static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

double PssKilobytes(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    // The colon keeps out longer field names such as "Pss_Anon:".
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Pss:", 0) == 0)
            return std::stod(line.substr(4));
    return 0;
}
}

std::vector<pid_t> ProcessTreeMemory::Tree(pid_t root)
{
    const auto children = ChildrenByParent();
    std::vector<pid_t> tree;
    // Processes found but not yet visited. The root is listed first, even when it has no children.
    std::vector<pid_t> open{root};
    while (!open.empty())
    {
        const pid_t pid = open.back();
        open.pop_back();
        tree.push_back(pid);
        const auto [first, last] = children.equal_range(pid);
        for (auto child = first; child != last; ++child)
            open.push_back(child->second);
    }
    return tree;
}

double ProcessTreeMemory::PssMegabytes(pid_t root)
{
    double kilobytes = 0;
    for (const pid_t pid : Tree(root))
        kilobytes += PssKilobytes(pid);
    return kilobytes / 1024.0;
}

std::string ProcessTreeMemory::Describe(pid_t root)
{
    std::string described;
    for (const pid_t pid : Tree(root))
    {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        char pss[32];
        std::snprintf(pss, sizeof pss, " %.1f", PssKilobytes(pid) / 1024.0);
        described += (described.empty() ? "" : ", ") + name + pss;
    }
    return described;
}
