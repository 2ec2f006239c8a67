#pragma once

#include <string>
#include <vector>

#include "LinuxSystemText.h"

// Reads what Linux tells about the machine, in place of the Windows version, adapter,
// registry and memory queries. Answers empty texts when a source cannot be read.
namespace LinuxSystemProbe
{
std::string ReadOsRelease();
std::string ReadMachine();
std::string ReadCpuInfo();
std::string ReadMemInfo();
// Every interface in index order with the address text of /sys/class/net.
std::vector<LinuxSystemText::NetworkInterface> ReadNetworkInterfaces();
}
