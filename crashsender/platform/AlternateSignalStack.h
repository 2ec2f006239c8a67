#pragma once

// Gives each thread of the program an alternate signal stack of its own, so that a crash
// handler still runs when a thread has overflowed its stack. The kernel keeps one alternate
// stack per thread: one installed by the thread that sets up the crash handler covers that
// thread alone.
//
// Every thread started through pthread_create (std::thread, wxThread, the pools of the HTTP
// library and of GLib) gets one before its own code runs, whether it starts before or after
// the crash handler is installed: this file interposes pthread_create for the whole program.
// A thread that has an alternate stack already (a sanitizer's) keeps it. Threads that glibc
// starts for itself, and threads made by a bare clone, are not covered.
class AlternateSignalStack
{
public:
    // Installs one on the calling thread unless it has one; it is freed when the thread ends.
    static void EnsureForCurrentThread();
};
