/*
 * Builds each text by passing raw system data from LinuxSystemProbe to a LinuxSystemText function
 * that formats it; no result is kept between calls.
 */
#include "SystemBasicInfo.h"

#include "LinuxSystemProbe.h"
#include "LinuxSystemText.h"

SystemBasicInfo* SystemBasicInfo::Instance()
{
    // Built on the first call, and only once even when several threads race for it.
    static SystemBasicInfo instance;
    return &instance;
}

wxString SystemBasicInfo::GetSystemVer()
{
    return LinuxSystemText::OsDescription(LinuxSystemProbe::ReadOsRelease(), LinuxSystemProbe::ReadMachine());
}

wxString SystemBasicInfo::GetMacAddr()
{
    return LinuxSystemText::HardwareAddresses(LinuxSystemProbe::ReadNetworkInterfaces());
}

wxString SystemBasicInfo::GetCpuInfo()
{
    return LinuxSystemText::ProcessorName(LinuxSystemProbe::ReadCpuInfo());
}

wxString SystemBasicInfo::GetMemInfo()
{
    return LinuxSystemText::MemorySize(LinuxSystemProbe::ReadMemInfo());
}
