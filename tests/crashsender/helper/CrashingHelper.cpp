// A client of the crash server for the tests. It links the crash client only and is built
// without sanitizers, so that its own handler sees its signals.
//
//   CrashingHelper crash <jid|->...        register once per argument, start two idle threads,
//                                          report, dereference null
//   CrashingHelper start-crash <jid|->...  the same after starting the server beside this program
//   CrashingHelper register <jid|->...     register once per argument, report, exit when stdin closes
//   CrashingHelper crash-as <kind> <jid|-> [ignored...]
//                                          register, report, crash as <kind> (CrashKinds below)
//   CrashingHelper start-crash-as <kind> <jid|-> [ignored...]
//                                          the same after starting the server
//   CrashingHelper fork-crash <jid|-> parent-ends|parent-waits|pid-reused
//                                          register, fork, report; the child crashes on the
//                                          parent's connection once the parent has ended, or at
//                                          once while the parent waits for it and then ends with
//                                          the child's signal number; or, once the parent has
//                                          ended, starts a process under the parent's pid that
//                                          crashes, and ends with its signal number (100: no
//                                          such process could be made)
//   CrashingHelper fifo-crash <folder> <jid|->
//                                          map a file of <folder>, put a FIFO where the map names
//                                          it, register, report, dereference null
//   CrashingHelper request-twice <jid|->   register, then ask for a dump twice on one connection
//                                          and report both answers: "first=<n> second=<n>"
//
// The crash report is one line on stdout: "pid=<pid> tids=<id>,<id>,<id> marker=<hex address>"
// (fork-crash: "pid=<parent> child=<child>").
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <linux/sched.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CrashClient.h"
#include "CrashMessages.h"
#include "CrashRendezvous.h"

namespace
{
const uint64_t StackMarker = 0x5eedc0de5eedc0deULL;

std::mutex idleLock;
std::condition_variable idleChanged;
std::vector<long> threadIds;
bool overflowNow = false;
volatile bool recurse = true;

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

void Report(const volatile uint64_t& marker)
{
    std::printf("pid=%d tids=%s marker=%llx\n", ::getpid(), ThreadIds().c_str(),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&marker)));
    std::fflush(stdout);
}

[[gnu::noinline]] void Crash()
{
    volatile uint64_t marker = StackMarker;
    Report(marker);
    volatile int* nothing = nullptr;
    *nothing = static_cast<int>(marker);
}

[[gnu::noinline]] void Abort()
{
    volatile uint64_t marker = StackMarker;
    Report(marker);
    std::abort();
}

[[gnu::noinline]] void DivideByZero()
{
    volatile uint64_t marker = StackMarker;
    Report(marker);
    volatile int zero = 0;
    volatile int quotient = static_cast<int>(marker) / zero;
    (void)quotient;
}

[[gnu::noinline]] int Overflow(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return recurse ? Overflow(depth + 1) + frame[0] : frame[0];
}

[[gnu::noinline]] void OverflowAfterReport()
{
    volatile uint64_t marker = StackMarker;
    Report(marker);
    Overflow(static_cast<int>(marker & 1));
}

void OnSecondThread(void (*crash)())
{
    std::thread(crash).join();
}

// Started before the handler is installed; overflows when told.
void OverflowWhenTold()
{
    {
        std::unique_lock<std::mutex> guard(idleLock);
        idleChanged.wait(guard, [] { return overflowNow; });
    }
    OverflowAfterReport();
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

void StartIdleThreads()
{
    std::thread(IdleThread).detach();
    std::thread(IdleThread).detach();
}

int CrashAfterRegistering(int count, char** jids)
{
    if (!RegisterEach(count, jids))
        return 2;
    StartIdleThreads();
    Crash();
    return 0;
}

int CrashAs(const std::string& kind, const char* jid)
{
    std::unique_ptr<std::thread> early;
    if (kind == "overflow-early-thread")
        early = std::make_unique<std::thread>(OverflowWhenTold);
    if (!CrashClient::InstallCrashHandler(JidArgument(jid)))
    {
        if (early)
            early->detach();
        return 2;
    }
    StartIdleThreads();
    if (kind == "null-write")
        Crash();
    else if (kind == "abort")
        Abort();
    else if (kind == "divide-by-zero")
        DivideByZero();
    else if (kind == "second-thread")
        OnSecondThread(Crash);
    else if (kind == "overflow-main")
        OverflowAfterReport();
    else if (kind == "overflow-thread")
        OnSecondThread(OverflowAfterReport);
    else if (early)
    {
        {
            std::lock_guard<std::mutex> guard(idleLock);
            overflowNow = true;
        }
        idleChanged.notify_all();
        early->join();
    }
    return 64;
}

// A process under a chosen pid, as a pid reused after its process ended; 0 in it, -1 when
// the pid is taken or we may not choose it.
pid_t ForkUnderPid(pid_t pid)
{
    clone_args arguments;
    std::memset(&arguments, 0, sizeof(arguments));
    arguments.exit_signal = SIGCHLD;
    arguments.set_tid = reinterpret_cast<uintptr_t>(&pid);
    arguments.set_tid_size = 1;
    return static_cast<pid_t>(::syscall(SYS_clone3, &arguments, sizeof(arguments)));
}

[[noreturn]] void CrashNow()
{
    volatile int* null = nullptr;
    *null = 1;
    std::abort();
}

// The test reaps the parent at once; until then its pid is still taken.
int CrashUnderThePidOf(pid_t parent)
{
    for (int attempt = 0; attempt < 2000; ++attempt)
    {
        const pid_t reused = ForkUnderPid(parent);
        if (reused == 0)
            CrashNow();
        int status = 0;
        if (reused > 0)
            return ::waitpid(reused, &status, 0) == reused && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (errno != EEXIST)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 100;
}

// The child holds the parent's connection and its crash handler.
int ForkAndCrashInTheChild(const char* jid, const std::string& how)
{
    if (!CrashClient::InstallCrashHandler(JidArgument(jid)))
        return 2;
    int parentAlive[2];
    if (::pipe(parentAlive) != 0)
        return 3;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        return 3;
    if (child == 0)
    {
        ::close(parentAlive[1]);
        char nothing;
        while (how != "parent-waits" && ::read(parentAlive[0], &nothing, 1) > 0)
        {
        }
        if (how == "pid-reused")
            return CrashUnderThePidOf(parent);
        CrashNow();
    }
    std::printf("pid=%d child=%d\n", parent, child);
    std::fflush(stdout);
    int status = 0;
    if (how != "parent-waits" || ::waitpid(child, &status, 0) != child)
        return 0;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// A file mapped from its start whose name, once deleted, is taken by a FIFO: opening it for
// reading without O_NONBLOCK waits for a writer for ever.
int CrashWithAFifoForAModule(const std::string& folder, const char* jid)
{
    const std::string path = folder + "/module";
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<char> bytes(4096, 0);
    std::memcpy(bytes.data(), "\177ELF", 4);
    if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return 3;
    void* mapping = ::mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, file, 0);
    ::close(file);
    if (mapping == MAP_FAILED || ::unlink(path.c_str()) != 0 || ::mkfifo((path + " (deleted)").c_str(), 0600) != 0)
        return 3;
    if (!CrashClient::InstallCrashHandler(JidArgument(jid)))
        return 2;
    StartIdleThreads();
    Crash();
    return 0;
}

// Answers the server's DumpDone result, -1 for no answer.
int AskForDump(int connection)
{
    auto request = std::make_unique<CrashMessages::DumpRequest>();
    std::memset(request.get(), 0, sizeof(*request));
    request->tag = CrashMessages::DumpRequestTag;
    request->threadId = static_cast<uint32_t>(::syscall(SYS_gettid));
    request->signalNumber = SIGTRAP;
    if (::send(connection, request.get(), sizeof(*request), MSG_NOSIGNAL) != sizeof(*request))
        return -1;
    struct pollfd wait = {connection, POLLIN, 0};
    CrashMessages::DumpDone done;
    if (::poll(&wait, 1, 20000) <= 0 || ::recv(connection, &done, sizeof(done), 0) != sizeof(done))
        return -1;
    return static_cast<int>(done.result);
}

int RequestTwice(const char* jid)
{
    const int connection = CrashRendezvous::Connect();
    CrashMessages::Register message;
    std::memset(&message, 0, sizeof(message));
    message.tag = CrashMessages::RegisterTag;
    message.version = CrashMessages::ProtocolVersion;
    const std::string user = JidArgument(jid);
    if (!user.empty())
    {
        CrashMessages::CopyEntryText(message.entries[0].name, "userjid", 7);
        CrashMessages::CopyEntryText(message.entries[0].value, user.c_str(), user.size());
        message.entryCount = 1;
    }
    CrashMessages::RegisterAck ack;
    if (connection < 0 || ::send(connection, &message, sizeof(message), MSG_NOSIGNAL) != sizeof(message)
        || ::recv(connection, &ack, sizeof(ack), 0) != sizeof(ack) || ack.status != 0)
        return 2;
    const int first = AskForDump(connection);
    const int second = AskForDump(connection);
    std::printf("first=%d second=%d\n", first, second);
    std::fflush(stdout);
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
    if (mode == "crash-as" && argc >= 4)
        return CrashAs(argv[2], argv[3]);
    if (mode == "start-crash-as" && argc >= 4)
        return StartServer() ? CrashAs(argv[2], argv[3]) : 3;
    if (mode == "fork-crash" && argc >= 4)
        return ForkAndCrashInTheChild(argv[2], argv[3]);
    if (mode == "fifo-crash" && argc >= 4)
        return CrashWithAFifoForAModule(argv[2], argv[3]);
    if (mode == "request-twice")
        return RequestTwice(argv[2]);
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
