#include "AlternateSignalStack.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// Room for the crash handler; the guard page below it turns an overflow of the handler itself
// into a fault instead of a write into whatever lies there.
const size_t StackSize = 64 * 1024;

using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// The stack this thread installed, unmapped when the thread ends.
class OwnedStack
{
public:
    ~OwnedStack() { Release(); }

    void Install()
    {
        stack_t current;
        if (mapping_ || ::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
            return;
        const size_t guard = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        void* mapping = ::mmap(nullptr, guard + StackSize, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (mapping == MAP_FAILED)
            return;
        ::mprotect(mapping, guard, PROT_NONE);
        stack_t stack;
        std::memset(&stack, 0, sizeof(stack));
        stack.ss_sp = static_cast<char*>(mapping) + guard;
        stack.ss_size = StackSize;
        if (::sigaltstack(&stack, nullptr) != 0)
        {
            ::munmap(mapping, guard + StackSize);
            return;
        }
        mapping_ = mapping;
        mappingSize_ = guard + StackSize;
        stack_ = stack.ss_sp;
    }

private:
    // Only while the thread still uses ours: one that replaced it belongs to someone else.
    void Release()
    {
        stack_t current;
        if (!mapping_ || ::sigaltstack(nullptr, &current) != 0 || current.ss_sp != stack_)
            return;
        stack_t disabled;
        std::memset(&disabled, 0, sizeof(disabled));
        disabled.ss_flags = SS_DISABLE;
        if (::sigaltstack(&disabled, nullptr) == 0)
            ::munmap(mapping_, mappingSize_);
        mapping_ = nullptr;
    }

    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    void* stack_ = nullptr;
};

thread_local OwnedStack ownedStack;

struct ThreadStart
{
    void* (*routine)(void*);
    void* argument;
};

void* StartWithAlternateStack(void* start)
{
    const ThreadStart own = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    AlternateSignalStack::EnsureForCurrentThread();
    return own.routine(own.argument);
}

CreateThread NextCreateThread()
{
    static const CreateThread next = reinterpret_cast<CreateThread>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}
}

void AlternateSignalStack::EnsureForCurrentThread()
{
    ownedStack.Install();
}

// Every thread the program starts passes here first; the real creation is the next definition
// (glibc's, or a sanitizer's that wraps glibc's).
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument)
{
    const CreateThread next = NextCreateThread();
    if (!next)
        std::abort();
    auto* start = new (std::nothrow) ThreadStart{routine, argument};
    if (!start)
        return next(thread, attributes, routine, argument);
    const int result = next(thread, attributes, StartWithAlternateStack, start);
    if (result != 0)
        delete start;
    return result;
}
