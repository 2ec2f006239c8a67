#pragma once

#include <cstdint>

#include <wx/string.h>

// What Windows reports about itself (extended version information, native processor
// architecture, product type of GetProductInfo, the R2 system metric), and the display text
// the client sends to the server for it, e.g. "Microsoft Windows 7 Ultimate Edition Service
// Pack 1, 64-bit". Kept apart from any system call so the text can be checked everywhere.
class WindowsVersion
{
public:
    // The numbers of PROCESSOR_ARCHITECTURE_*.
    enum Architecture : uint16_t
    {
        ArchitectureX86 = 0,
        ArchitectureIa64 = 6,
        ArchitectureAmd64 = 9,
        ArchitectureUnknown = 0xFFFF,
    };

    // wProductType of the version information.
    static constexpr uint8_t Workstation = 1;

    // Bits of wSuiteMask.
    static constexpr uint16_t SuiteEnterprise = 0x0002;
    static constexpr uint16_t SuiteDatacenter = 0x0080;
    static constexpr uint16_t SuitePersonal = 0x0200;
    static constexpr uint16_t SuiteBlade = 0x0400;
    static constexpr uint16_t SuiteStorageServer = 0x2000;
    static constexpr uint16_t SuiteComputeServer = 0x4000;
    static constexpr uint16_t SuiteHomeServer = 0x8000;

    bool ntPlatform = true;
    unsigned majorVersion = 0;
    unsigned minorVersion = 0;
    uint8_t productType = Workstation;
    uint16_t suiteMask = 0;
    wxString servicePack;
    uint16_t architecture = ArchitectureUnknown;
    // The edition number of GetProductInfo (asked on 6.x only).
    uint32_t productInfoType = 0;
    // GetSystemMetrics(SM_SERVERR2) is set.
    bool serverR2 = false;

    // Empty for a system older than Windows 2000 or outside the NT family.
    wxString GetDisplayText() const;

private:
    bool IsWorkstation() const { return productType == Workstation; }
    bool HasSuite(uint16_t bit) const { return (suiteMask & bit) != 0; }

    wxString ProductName() const;
    wxString ProductNameOf10() const;
    wxString ProductNameOf6() const;
    wxString EditionOf6() const;
    wxString ProductNameOf5_2() const;
    wxString ServerEditionOf5_2() const;
    wxString ProductNameOf5_1() const;
    wxString ProductNameOf5_0() const;
    wxString ArchitectureSuffix() const;
};
