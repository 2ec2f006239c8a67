/*
 * Connects the program to the crash server and hands over its state when a fatal signal arrives.
 * StartCrashServer brings a server up; InstallCrashHandler then sets the handlers, registers over
 * a socket and publishes that socket in serverConnection. On a crash the handler fills the static
 * crashRequest, sends it, waits for an answer or the time limit, and lets the default action end
 * the process. With no published connection it goes straight to the default action. The state
 * shared with the handler lives in globals that are filled beforehand.
 */
#include "CrashClient.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <thread>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include "AlternateSignalStack.h"
#include "AppFolders.h"
#include "ArgumentArea.h"
#include "CrashMessages.h"
#include "CrashRendezvous.h"
#include "SignalSafeMaps.h"
#include "StackCopy.h"

namespace
{
using namespace CrashMessages;

const int ProbeAttempts = 10;
const std::chrono::milliseconds ProbeInterval(10);
const int DefaultAnswerWaitMs = 10000;
const std::array<int, 6> CaughtSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// Everything the handler touches is prepared before a crash: it may not allocate.
std::atomic<int> serverConnection{-1};
// Nothing sets this back to false: the first crash claims the one request buffer for the rest of
// the process's life.
std::atomic<bool> handlingCrash{false};
std::atomic<bool> handlersInstalled{false};
int answerWaitMs = DefaultAnswerWaitMs;
Entry registeredEntries[MaxEntries];
std::atomic<uint32_t> registeredEntryCount{0};
DumpRequest crashRequest;
struct sigaction previousActions[CaughtSignals.size()];
std::terminate_handler previousTerminate = nullptr;
// What the fallback copy of the stack must leave out; set before the handlers are installed.
ArgumentArea argumentArea;

std::string ProgramFolder()
{
    // readlink does not terminate the text with a zero, so the string is built from the returned
    // length.
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return ".";
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/'));
}

int AnswerWaitFromEnvironment()
{
    const char* text = std::getenv("SHOPDESK_CRASH_CLIENT_WAIT_MS");
    // Text that is not a number gives 0, and AwaitDumpDone then returns without waiting.
    return text && *text ? std::atoi(text) : DefaultAnswerWaitMs;
}

// Starts the server in its own session, detached by a double fork so that it is reaped at
// once and outlives this process.
void SpawnDetached(const std::string& program)
{
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0)
    {
        ::setsid();
        // The middle process exits right after the second fork, so the wait below is short and the
        // server is no longer a child of this program.
        if (::fork() == 0)
        {
            char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
            ::execv(program.c_str(), arguments);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

long MonotonicMs()
{
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Waits for the server's answer, at most the configured time, through interruptions.
void AwaitDumpDone(int connection)
{
    // A fixed deadline keeps repeated interruptions from stretching the wait: after 3000 of 10000
    // ms, the next poll gets 7000.
    const long deadline = MonotonicMs() + answerWaitMs;
    for (long left = answerWaitMs; left > 0; left = deadline - MonotonicMs())
    {
        struct pollfd wait = {connection, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0)
        {
            // The content of the answer is not looked at. A closed connection also makes poll
            // return, so a server that dies does not hold the handler for the full time.
            DumpDone done;
            ::recv(connection, &done, sizeof(done), 0);
        }
        return;
    }
}

void CopyOwnStack(uint64_t stackPointer)
{
    const SignalSafeMaps::Span stack = SignalSafeMaps::ReadableFrom(stackPointer);
    // The plan limits the copy to the request's stack buffer and is given the argument area that
    // must stay out of it.
    const StackCopy copy = StackCopy::Plan(stackPointer, stack.start, stack.end, sizeof(crashRequest.stack), argumentArea);
    crashRequest.stackStart = copy.start;
    // Reading our own memory through the kernel stops at an unmapped page instead of faulting.
    struct iovec local = {crashRequest.stack, static_cast<size_t>(copy.length)};
    struct iovec remote = {reinterpret_cast<void*>(copy.start), static_cast<size_t>(copy.length)};
    const ssize_t copied = copy.length > 0 ? ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) : 0;
    // The kernel may copy fewer bytes than asked; the request carries the count really copied, and
    // 0 after an error.
    crashRequest.stackLength = copied > 0 ? static_cast<uint32_t>(copied) : 0;
}

void FillRequest(int signalNumber, const siginfo_t* info, const ucontext_t* context)
{
    crashRequest.tag = DumpRequestTag;
    crashRequest.threadId = static_cast<uint32_t>(::syscall(SYS_gettid));
    crashRequest.signalNumber = signalNumber;
    crashRequest.signalCode = info ? info->si_code : 0;
    crashRequest.faultAddress = info ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
    std::memcpy(crashRequest.generalRegisters, context->uc_mcontext.gregs, sizeof(crashRequest.generalRegisters));
    // The context may come without floating-point state, so the pointer is tested before the copy
    // and the flag tells the server whether floatState was filled for this crash.
    crashRequest.hasFloatState = context->uc_mcontext.fpregs != nullptr;
    if (crashRequest.hasFloatState)
        std::memcpy(crashRequest.floatState, context->uc_mcontext.fpregs, sizeof(crashRequest.floatState));
    const uint32_t count = registeredEntryCount.load();
    crashRequest.entryCount = count;
    std::memcpy(crashRequest.entries, registeredEntries, sizeof(Entry) * count);
    // The copy starts at the stack pointer of the interrupted code, taken from the context,
    // because the handler itself may be running on the alternate stack.
    CopyOwnStack(static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RSP]));
}

// The default action ends the process with the original signal once the handler returns: a
// fault re-runs its instruction, the others are sent again to this thread.
void FallBackToDefault(int signalNumber)
{
    // The signal being handled is blocked until the handler returns, so the one sent at the end
    // stays pending and then meets the default action.
    struct sigaction standard;
    std::memset(&standard, 0, sizeof(standard));
    standard.sa_handler = SIG_DFL;
    ::sigaction(signalNumber, &standard, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), signalNumber);
}

void HandleCrashSignal(int signalNumber, siginfo_t* info, void* context)
{
    // A second crash, in another thread or in the handler itself, must not overwrite crashRequest
    // while the first is being sent, so it goes directly to the default action.
    if (handlingCrash.exchange(true))
    {
        FallBackToDefault(signalNumber);
        return;
    }
    const int connection = serverConnection.load();
    if (connection >= 0)
    {
        FillRequest(signalNumber, info, static_cast<const ucontext_t*>(context));
        // MSG_NOSIGNAL turns a vanished server into a plain error instead of SIGPIPE. Waiting
        // makes sense only after the whole request went out.
        if (::send(connection, &crashRequest, sizeof(crashRequest), MSG_NOSIGNAL) == sizeof(crashRequest))
            AwaitDumpDone(connection);
    }
    FallBackToDefault(signalNumber);
}

[[noreturn]] void AbortOnTerminate()
{
    // The abort raises SIGABRT, which is among the caught signals, so an unhandled C++ exception
    // takes the same path as a fault.
    std::abort();
}

ArgumentArea OwnArgumentArea()
{
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const uint64_t start = ArgumentArea::LowestStart(stat);
    const SignalSafeMaps::Span stack = SignalSafeMaps::MappingOf(start);
    // When no mapping end is found, the area reaches to the top of the address space. If the start
    // is 0 as well, CopyableLength answers 0 for every address below UINT64_MAX, so in doubt the
    // stack is left out.
    return ArgumentArea(start, stack.end > start ? stack.end : UINT64_MAX);
}

void InstallSignalHandlers()
{
    // A repeated call stops here; otherwise previousActions would be overwritten with our own
    // handler and the original actions lost.
    if (handlersInstalled.exchange(true))
        return;
    argumentArea = OwnArgumentArea();
    AlternateSignalStack::EnsureForCurrentThread();
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = HandleCrashSignal;
    // SA_SIGINFO delivers the fault address and registers; SA_ONSTACK moves the handler to the
    // alternate stack, without which an overflowed stack would leave it no room.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < CaughtSignals.size(); ++i)
        ::sigaction(CaughtSignals[i], &action, &previousActions[i]);
    previousTerminate = std::set_terminate(AbortOnTerminate);
}

void SetEntries(const std::string& userJid)
{
    // The count drops to 0 before the entries are cleared and rises once they are filled, so a
    // reader that loads it in between copies none of them.
    registeredEntryCount = 0;
    std::memset(registeredEntries, 0, sizeof(registeredEntries));
    if (userJid.empty())
        return;
    CopyEntryText(registeredEntries[0].name, "userjid", 7);
    CopyEntryText(registeredEntries[0].value, userJid.c_str(), userJid.size());
    registeredEntryCount = 1;
}

// Registers on `connection` and answers the server's pid, -1 when it did not accept.
pid_t RegisterWithServer(int connection)
{
    const pid_t server = CrashRendezvous::PeerPidOfSameUser(connection);
    if (server < 0)
        return -1;
    Register message;
    std::memset(&message, 0, sizeof(message));
    message.tag = RegisterTag;
    message.version = ProtocolVersion;
    message.entryCount = registeredEntryCount.load();
    std::memcpy(message.entries, registeredEntries, sizeof(message.entries));
    if (::send(connection, &message, sizeof(message), MSG_NOSIGNAL) != sizeof(message))
        return -1;
    // The reply must arrive in time, have the exact size and tag, and carry status 0; everything
    // else counts as not registered.
    struct pollfd wait = {connection, POLLIN, 0};
    RegisterAck ack;
    if (::poll(&wait, 1, answerWaitMs) <= 0 || ::recv(connection, &ack, sizeof(ack), 0) != sizeof(ack)
        || ack.tag != RegisterAckTag || ack.status != 0)
        return -1;
    return server;
}
}

bool CrashClient::StartCrashServer()
{
    return StartCrashServer(ProgramFolder() + "/Crashsender",
                            [](std::chrono::milliseconds period) { std::this_thread::sleep_for(period); });
}

bool CrashClient::StartCrashServer(const std::string& serverProgram, const Sleep& sleep)
{
    if (!AppFolders::EnsurePrivate(AppFolders::RuntimeFolder()))
        return false;
    // A server that is already up is shared, so no second one is spawned.
    if (CrashRendezvous::IsServerRunning())
        return true;
    SpawnDetached(serverProgram);
    for (int attempt = 0; attempt < ProbeAttempts; ++attempt)
    {
        if (CrashRendezvous::IsServerRunning())
            return true;
        sleep(ProbeInterval);
    }
    // Each of the ten probes is followed by a sleep; this last check covers a server that became
    // ready during the final one.
    return CrashRendezvous::IsServerRunning();
}

bool CrashClient::InstallCrashHandler(const std::string& userJid)
{
    // The environment is read on the first call alone; later registrations reuse that value.
    static const int configuredWait = AnswerWaitFromEnvironment();
    answerWaitMs = configuredWait;
    // The old connection is withdrawn before it is closed, so the handler cannot pick up a closed
    // descriptor from here on. A crash before the new one is published ends without a request.
    const int previous = serverConnection.exchange(-1);
    if (previous >= 0)
        ::close(previous);
    SetEntries(userJid);
    // The handlers go in before connecting and stay when registration fails; with no connection
    // they just pass the signal on to the default action.
    InstallSignalHandlers();
    const int connection = CrashRendezvous::Connect();
    if (connection < 0)
        return false;
    const pid_t server = RegisterWithServer(connection);
    if (server < 0)
    {
        ::close(connection);
        return false;
    }
    // Where Yama restricts tracing to ancestors, the server is allowed in explicitly; without
    // Yama the call fails with EINVAL, which changes nothing.
    ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(server), 0, 0, 0);
    // Published last, after the server has accepted and tracing is allowed, because from here on
    // the handler will send on it.
    serverConnection = connection;
    return true;
}

void CrashClient::RemoveCrashHandler()
{
    const int connection = serverConnection.exchange(-1);
    if (connection >= 0)
        ::close(connection);
    // Clearing the flag makes a second removal leave the handlers alone and lets a later
    // installation save the then current actions again.
    if (!handlersInstalled.exchange(false))
        return;
    for (size_t i = 0; i < CaughtSignals.size(); ++i)
        ::sigaction(CaughtSignals[i], &previousActions[i], nullptr);
    std::set_terminate(previousTerminate);
}
