#pragma once

#include <cstdint>
#include <fstream>

// The most that the kernel may hold of one TCP stream between a writer and a reader that has
// stopped: the largest send buffer of one socket and receive buffer of the other.
inline std::uint64_t MostSocketBufferBytes()
{
    std::uint64_t total = 0;
    for (const char* path : {"/proc/sys/net/ipv4/tcp_wmem", "/proc/sys/net/ipv4/tcp_rmem"})
    {
        std::ifstream in(path);
        std::uint64_t low = 0, initial = 0, high = 0;
        in >> low >> initial >> high;
        total += high;
    }
    return total;
}
