#pragma once

#include <sys/types.h>

// A program's UI thread's time on a processor and waiting in a run queue for one, in
// milliseconds (the scheduler's statistics of the process's main thread): a wait with little of
// either is waiting on something else, one with much waiting is a machine too busy to run the
// thread.
struct UiThreadTimes
{
    double runningMs = 0;
    double waitingMs = 0;

    // The totals since the thread began.
    static UiThreadTimes Of(pid_t program);
    UiThreadTimes Since(const UiThreadTimes& earlier) const;
};
