#pragma once

#include <sys/types.h>

// A descriptor (pidfd) that stays with one process: once that process has ended its pid may
// name another, but the descriptor still reports the end.
class ProcessWatch
{
public:
    // -1 when the process is gone already.
    static int Open(pid_t pid);
    // Also true for a descriptor that is none.
    static bool HasEnded(int watch);
};
