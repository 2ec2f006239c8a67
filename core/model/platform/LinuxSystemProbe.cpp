/*
 * Fetches raw system texts from /etc, /proc and /sys, the machine name from uname and the list of
 * network interfaces. Nothing is parsed here, and a source that cannot be read gives an empty text
 * or list instead of an error.
 */
#include "LinuxSystemProbe.h"

#include <fstream>
#include <sstream>

#include <net/if.h>
#include <sys/utsname.h>

namespace
{
std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    // Read to the end of the stream and not by file size, because files under /proc report a size
    // of zero.
    if (file)
        content << file.rdbuf();
    return content.str();
}
}

namespace LinuxSystemProbe
{
std::string ReadOsRelease()
{
    // The second path is where os-release(5) says to look when /etc has none.
    const std::string text = ReadTextFile("/etc/os-release");
    return text.empty() ? ReadTextFile("/usr/lib/os-release") : text;
}

std::string ReadMachine()
{
    utsname names{};
    return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

std::string ReadCpuInfo()
{
    return ReadTextFile("/proc/cpuinfo");
}

std::string ReadMemInfo()
{
    return ReadTextFile("/proc/meminfo");
}

std::vector<LinuxSystemText::NetworkInterface> ReadNetworkInterfaces()
{
    std::vector<LinuxSystemText::NetworkInterface> interfaces;
    struct if_nameindex* const names = if_nameindex();
    if (!names)
        return interfaces;
    // The array ends with an entry of index 0 and a null name.
    for (const struct if_nameindex* entry = names; entry->if_index != 0 && entry->if_name; ++entry)
    {
        const std::string name = entry->if_name;
        interfaces.push_back({name, ReadTextFile("/sys/class/net/" + name + "/address")});
    }
    // The names live in this array, so each was copied into a string before it is freed.
    if_freenameindex(names);
    return interfaces;
}
}
