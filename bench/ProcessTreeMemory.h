#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The proportional set size (Pss) of a process and every process it started, directly or
// not (the web views' processes): the memory the program costs the machine.
class ProcessTreeMemory
{
public:
    static double PssMegabytes(pid_t root);
    // The process and every process it started that still runs.
    static std::vector<pid_t> Tree(pid_t root);
    // Each process of the tree by name with its Pss in MB: "Shopdesk 80.1, WebKitWebProcess 61.0".
    static std::string Describe(pid_t root);
};
