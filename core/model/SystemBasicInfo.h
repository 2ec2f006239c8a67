#pragma once

#include <wx/string.h>

// Four texts about the computer, sent to the server in the client's usage report.
class SystemBasicInfo
{
public:
    static SystemBasicInfo* Instance();

    // Nothing to copy: every text is read afresh from the system.
    SystemBasicInfo(const SystemBasicInfo&) {}
    SystemBasicInfo& operator=(const SystemBasicInfo&) { return *this; }
    virtual ~SystemBasicInfo() = default;

    // The system's name and ", 64-bit" or ", 32-bit"; empty when it cannot be read.
    wxString GetSystemVer();
    // Hardware addresses of the network interfaces, each followed by ","; may be empty.
    wxString GetMacAddr();
    // Processor name, or empty.
    wxString GetCpuInfo();
    // Installed memory in whole gigabytes and " GB".
    wxString GetMemInfo();

private:
    SystemBasicInfo() = default;
};
