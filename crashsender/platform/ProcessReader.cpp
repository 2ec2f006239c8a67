/*
 * Attaches to the tasks of one process with ptrace, keeps them stopped while their state is copied
 * out, and detaches when the object goes. SuspendThreads has to come first: ReadMemory answers
 * nothing until seized_ holds a task, while ReadProcFile needs no seize. ptrace binds a traced
 * task to the thread that seized it, so the suspending and the destruction belong on the same
 * thread.
 */
#include "ProcessReader.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <elf.h>
#include <fstream>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const useconds_t StopWaitStepUs = 1000;
}

ProcessReader::ProcessReader(pid_t pid, bool refuseTracing)
    : pid_(pid)
    , refuseTracing_(refuseTracing)
{
}

ProcessReader::~ProcessReader()
{
    for (pid_t task : seized_)
        ::ptrace(PTRACE_DETACH, task, nullptr, nullptr);
}

std::vector<ThreadRegisters> ProcessReader::SuspendThreads(const DumpDeadline& deadline)
{
    std::vector<ThreadRegisters> threads;
    if (refuseTracing_)
        return threads;
    DIR* tasks = ::opendir(("/proc/" + std::to_string(pid_) + "/task").c_str());
    if (!tasks)
        return threads;
    for (const dirent* entry; !deadline.Passed() && (entry = ::readdir(tasks));)
    {
        // "." and ".." become 0 here, which the test below drops.
        const pid_t task = static_cast<pid_t>(std::atoi(entry->d_name));
        ThreadRegisters registers;
        // A task that was seized but did not stop or give its registers is missing from the
        // answer, yet stays in seized_ and is detached later.
        if (task > 0 && Seize(task, deadline) && ReadRegisters(task, registers))
            threads.push_back(registers);
    }
    ::closedir(tasks);
    return threads;
}

bool ProcessReader::Seize(pid_t task, const DumpDeadline& deadline)
{
    // A seize alone does not stop the task; the interrupt below does.
    if (::ptrace(PTRACE_SEIZE, task, nullptr, nullptr) != 0)
        return false;
    // Noted before anything else can fail, so that the destructor detaches this task in every
    // case.
    seized_.push_back(task);
    if (::ptrace(PTRACE_INTERRUPT, task, nullptr, nullptr) != 0)
        return false;
    // A task that never stops must not hold the server up for good.
    int status = 0;
    while (!deadline.Passed())
    {
        // __WALL is needed for tasks that are threads, which a plain wait passes over. WNOHANG
        // answers 0 until there is a stop to report, so the loop gets back to the deadline.
        const pid_t reported = ::waitpid(task, &status, __WALL | WNOHANG);
        // The task may have ended instead of stopping; that is reported here too, and counts as
        // failure.
        if (reported == task)
            return WIFSTOPPED(status);
        if (reported < 0 && errno != EINTR)
            return false;
        ::usleep(StopWaitStepUs);
    }
    return false;
}

bool ProcessReader::ReadRegisters(pid_t task, ThreadRegisters& registers) const
{
    registers.threadId = task;
    struct iovec general = {&registers.general, sizeof(registers.general)};
    // The kernel takes the kind of register set in the address argument, hence the cast. A thread
    // without general registers is given up; missing floating point ones only clear hasFloating.
    if (::ptrace(PTRACE_GETREGSET, task, reinterpret_cast<void*>(NT_PRSTATUS), &general) != 0)
        return false;
    struct iovec floating = {&registers.floating, sizeof(registers.floating)};
    registers.hasFloating = ::ptrace(PTRACE_GETREGSET, task, reinterpret_cast<void*>(NT_PRFPREG), &floating) == 0;
    return true;
}

std::vector<uint8_t> ProcessReader::ReadMemory(uint64_t address, size_t length) const
{
    std::vector<uint8_t> bytes(length);
    if (!CanRead() || length == 0)
        return {};
    struct iovec local = {bytes.data(), length};
    struct iovec remote = {reinterpret_cast<void*>(address), length};
    const ssize_t copied = ::process_vm_readv(pid_, &local, 1, &remote, 1, 0);
    // A failed call answers -1, which as a size_t would ask for a gigantic vector.
    bytes.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return bytes;
}

std::string ProcessReader::ReadProcFile(const std::string& name) const
{
    std::ifstream file("/proc/" + std::to_string(pid_) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
