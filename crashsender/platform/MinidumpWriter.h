#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

#include "CrashMessages.h"

// Writes the minidump of a crashed client: "<new lower-case GUID>.dmp" in the dump folder,
// written owner-only under a temporary name and renamed once complete, so that nobody picks up
// half a dump. Streams: system info, every thread with its registers and stack, the memory of
// those stacks and around the fault address, the ELF modules with their build ids, the
// exception, the process id and start time, and the process's maps. Never the environment,
// the command line or the auxiliary vector, not even where the main thread's stack reaches
// them: they may hold secrets. A dump that takes longer than its time bound is written
// without what had not been read by then.
class MinidumpWriter
{
public:
    MinidumpWriter(const std::string& dumpFolder, bool refuseTracing, std::chrono::milliseconds timeBound);

    // The path of the dump written, empty when none could be written or the process that
    // `processWatch` (a pidfd) follows has ended: `pid` may name another process then.
    std::string Write(pid_t pid, int processWatch, const CrashMessages::DumpRequest& request) const;

private:
    std::string dumpFolder_;
    bool refuseTracing_;
    std::chrono::milliseconds timeBound_;
};
