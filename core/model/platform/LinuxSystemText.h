#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// The texts of SystemBasicInfo built from what Linux tells about the machine. Each function
// takes the raw text of a system file so it can be fed with samples.
namespace LinuxSystemText
{
struct NetworkInterface
{
    std::string name;
    // As /sys/class/net/<name>/address writes it: "aa:bb:cc:dd:ee:ff".
    std::string address;
};

// PRETTY_NAME of an os-release text, then ", 64-bit" or ", 32-bit" by the uname machine;
// empty when the text names no system.
wxString OsDescription(const std::string& osRelease, const std::string& machine);

// Every hardware address as lower-case hex bytes joined by "-", each followed by ",", in the
// given order. Loopback, empty, all-zero and malformed addresses are left out.
wxString HardwareAddresses(const std::vector<NetworkInterface>& interfaces);

// The first "model name" of a /proc/cpuinfo text, empty when there is none.
wxString ProcessorName(const std::string& cpuinfo);

// MemTotal of a /proc/meminfo text as whole gigabytes and " GB".
wxString MemorySize(const std::string& meminfo);

// Gigabytes of 2^30 bytes; a part of a gigabyte counts as a whole one, since the kernel
// reports a little less than is installed.
uint64_t WholeGigabytes(uint64_t bytes);
}
