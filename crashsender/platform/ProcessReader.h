#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <sys/types.h>
#include <sys/user.h>

#include "DumpDeadline.h"

struct ThreadRegisters
{
    pid_t threadId = 0;
    user_regs_struct general{};
    user_fpregs_struct floating{};
    bool hasFloating = false;
};

// Reads a crashed process that waits in its crash handler: seizes and interrupts every task
// (so none runs on while its registers are read), reads registers and memory, and lets the
// tasks go again when it is destroyed. With tracing refused nothing can be read.
class ProcessReader
{
public:
    // `refuseTracing` behaves as if the kernel refused every seize (a non-dumpable process,
    // Yama): the only way to exercise that path where the tests run with every privilege.
    ProcessReader(pid_t pid, bool refuseTracing);
    ~ProcessReader();
    ProcessReader(const ProcessReader&) = delete;
    ProcessReader& operator=(const ProcessReader&) = delete;

    // Seizes every task, as far as the deadline allows; answers the registers of those that
    // could be read.
    std::vector<ThreadRegisters> SuspendThreads(const DumpDeadline& deadline);
    // Up to `length` bytes from `address`; fewer (or none) where the memory ends or is unreadable.
    std::vector<uint8_t> ReadMemory(uint64_t address, size_t length) const;
    bool CanRead() const { return !seized_.empty(); }

    // Texts of /proc/<pid>: "maps", "stat".
    std::string ReadProcFile(const std::string& name) const;

private:
    bool Seize(pid_t task, const DumpDeadline& deadline);
    bool ReadRegisters(pid_t task, ThreadRegisters& registers) const;

    pid_t pid_;
    bool refuseTracing_;
    std::vector<pid_t> seized_;
};
