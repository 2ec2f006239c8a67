#pragma once

#include <sys/types.h>

// The proportional set size (Pss) of a process and every process it started, directly or
// not (the web views' processes): the memory the program costs the machine.
class ProcessTreeMemory
{
public:
    static double PssMegabytes(pid_t root);
};
