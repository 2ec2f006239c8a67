#pragma once

#include <string>
#include <sys/types.h>

#include "CrashMessages.h"

// Writes the minidump of a crashed client: "<new lower-case GUID>.dmp" in the dump folder,
// written owner-only under a temporary name and renamed once complete, so that nobody picks up
// half a dump. Streams: system info, every thread with its registers and stack, the memory of
// those stacks and around the fault address, the ELF modules with their build ids, the
// exception, the process id and start time, and the process's maps. Never the environment,
// the command line or the auxiliary vector: they may hold secrets.
class MinidumpWriter
{
public:
    MinidumpWriter(const std::string& dumpFolder, bool refuseTracing);

    // The path of the dump written, empty when none could be written.
    std::string Write(pid_t pid, const CrashMessages::DumpRequest& request) const;

private:
    std::string dumpFolder_;
    bool refuseTracing_;
};
