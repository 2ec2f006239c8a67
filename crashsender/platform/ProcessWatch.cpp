/*
 * Opens a pidfd and polls it without waiting: it turns readable when its process ends, and a
 * failed poll counts as ended too.
 */
#include "ProcessWatch.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

int ProcessWatch::Open(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool ProcessWatch::HasEnded(int watch)
{
    struct pollfd wait = {watch, POLLIN, 0};
    return watch < 0 || ::poll(&wait, 1, 0) != 0;
}
