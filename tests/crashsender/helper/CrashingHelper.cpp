// A client of the crash server for the tests. It links the crash client only and is built
// without sanitizers, so that its own handler sees its signals.
//
//   CrashingHelper crash <jid|->...        register once per argument, start two idle threads,
//                                          report, dereference null
//   CrashingHelper start-crash <jid|->...  the same after starting the server beside this program
//   CrashingHelper register <jid|->...  register once per argument, report, exit when stdin closes
//
// The report is one line on stdout: "pid=<pid> tids=<id>,<id>,<id> marker=<hex address>".
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <sys/syscall.h>
#include <unistd.h>

#include "CrashClient.h"
#include "CrashRendezvous.h"

namespace
{
const uint64_t StackMarker = 0x5eedc0de5eedc0deULL;

std::mutex idleLock;
std::condition_variable idleChanged;
std::vector<long> threadIds;

std::string JidArgument(const char* text)
{
    return std::strcmp(text, "-") == 0 ? std::string() : std::string(text);
}

void IdleThread()
{
    std::unique_lock<std::mutex> guard(idleLock);
    threadIds.push_back(::syscall(SYS_gettid));
    idleChanged.notify_all();
    idleChanged.wait(guard, [] { return false; });
}

std::string ThreadIds()
{
    std::string text = std::to_string(::syscall(SYS_gettid));
    std::unique_lock<std::mutex> guard(idleLock);
    idleChanged.wait(guard, [] { return threadIds.size() == 2; });
    for (long id : threadIds)
        text += "," + std::to_string(id);
    return text;
}

[[gnu::noinline]] void Crash()
{
    volatile uint64_t marker = StackMarker;
    std::printf("pid=%d tids=%s marker=%llx\n", ::getpid(), ThreadIds().c_str(),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&marker)));
    std::fflush(stdout);
    volatile int* nothing = nullptr;
    *nothing = static_cast<int>(marker);
}

bool RegisterEach(int count, char** jids)
{
    for (int i = 0; i < count; ++i)
        if (!CrashClient::InstallCrashHandler(JidArgument(jids[i])))
            return false;
    return true;
}

// The client gives a starting server 100 ms; a loaded test machine may need longer.
bool StartServer()
{
    if (CrashClient::StartCrashServer())
        return true;
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        if (CrashRendezvous::IsServerRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int CrashAfterRegistering(int count, char** jids)
{
    if (!RegisterEach(count, jids))
        return 2;
    std::thread(IdleThread).detach();
    std::thread(IdleThread).detach();
    Crash();
    return 0;
}
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 64;
    const std::string mode = argv[1];
    if (mode == "crash")
        return CrashAfterRegistering(argc - 2, argv + 2);
    if (mode == "start-crash")
        return StartServer() ? CrashAfterRegistering(argc - 2, argv + 2) : 3;
    if (mode == "register")
    {
        if (!RegisterEach(argc - 2, argv + 2))
            return 2;
        std::printf("pid=%d\n", ::getpid());
        std::fflush(stdout);
        char line[16];
        while (std::fgets(line, sizeof(line), stdin))
        {
        }
        CrashClient::RemoveCrashHandler();
        return 0;
    }
    return 64;
}
