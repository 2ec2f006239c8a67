/*
 * Finds the clock tick at which a process started and turns it into a date or an age. Both public
 * methods rest on StartTicks and answer 0 when it fails.
 */
#include "ProcessStartTime.h"

#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace
{
// Field 22 counted from 1; the command in field 2 may hold blanks, so count after its ")".
const int StartTimeFieldAfterCommand = 22 - 2;

bool StartTicks(pid_t pid, uint64_t& ticks)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last ")" counts, because the command may hold one itself: in "7 (a) b) S 1" the fields
    // go on at "S".
    const size_t commandEnd = text.rfind(')');
    if (commandEnd == std::string::npos)
        return false;
    std::istringstream fields(text.substr(commandEnd + 1));
    std::string field;
    // The first word read is field 3, so the twentieth is field 22.
    for (int i = 0; i < StartTimeFieldAfterCommand && fields >> field; ++i)
    {
    }
    if (!fields)
        return false;
    ticks = std::stoull(field);
    return true;
}

uint64_t BootTimeSeconds()
{
    std::ifstream file("/proc/stat");
    std::string key;
    uint64_t value = 0;
    while (file >> key)
        if (key == "btime" && file >> value)
            return value;
    return 0;
}
}

uint64_t ProcessStartTime::SecondsSinceEpoch(pid_t pid)
{
    uint64_t ticks = 0;
    if (!StartTicks(pid, ticks))
        return 0;
    // With a boot time of 1000 and 250 ticks at 100 a second this gives 1002.
    return BootTimeSeconds() + ticks / static_cast<uint64_t>(::sysconf(_SC_CLK_TCK));
}

uint64_t ProcessStartTime::UptimeMs(pid_t pid)
{
    uint64_t ticks = 0;
    if (!StartTicks(pid, ticks))
        return 0;
    // CLOCK_BOOTTIME includes time spent suspended, as the start ticks do.
    struct timespec sinceBoot;
    ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
    const uint64_t nowMs = static_cast<uint64_t>(sinceBoot.tv_sec) * 1000 + static_cast<uint64_t>(sinceBoot.tv_nsec) / 1000000;
    // Multiplied first to keep the fraction: 250 ticks at 100 a second are 2500 ms, not 2000.
    const uint64_t startMs = ticks * 1000 / static_cast<uint64_t>(::sysconf(_SC_CLK_TCK));
    // The difference is unsigned and would wrap round if the start lay ahead of now.
    return nowMs > startMs ? nowMs - startMs : 0;
}
