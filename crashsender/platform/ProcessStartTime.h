#pragma once

#include <cstdint>
#include <sys/types.h>

// When a process started, from field 22 of /proc/<pid>/stat (clock ticks after boot).
class ProcessStartTime
{
public:
    // Seconds since the epoch; 0 when unknown.
    static uint64_t SecondsSinceEpoch(pid_t pid);
    // How long the process has run, in milliseconds; 0 when unknown.
    static uint64_t UptimeMs(pid_t pid);
};
