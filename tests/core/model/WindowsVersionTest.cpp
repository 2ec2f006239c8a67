/*
 * These tests pin the text WindowsVersion::GetDisplayText builds from plain version fields, so
 * they need no particular system to run on. A helper fills the fields and tables pair them with
 * the full expected text. Versions 6 and 10 take their edition from the product info type,
 * versions 5.x from the suite mask and the architecture.
 */
#include <gtest/gtest.h>

#include "WindowsVersion.h"

namespace
{
// Product type used for the server cases; WindowsVersion::Workstation is its counterpart.
constexpr uint8_t Server = 3;

// The trailing defaults mean no suite, no product info type and no service pack. The serverR2 and
// ntPlatform fields keep the values a new WindowsVersion gives them, and a test that needs others
// sets them afterwards.
WindowsVersion Version(unsigned major, unsigned minor, uint8_t productType, uint16_t architecture,
                       uint16_t suiteMask = 0, uint32_t productInfoType = 0, const char* servicePack = "")
{
    WindowsVersion version;
    version.majorVersion = major;
    version.minorVersion = minor;
    version.productType = productType;
    version.architecture = architecture;
    version.suiteMask = suiteMask;
    version.productInfoType = productInfoType;
    version.servicePack = servicePack;
    return version;
}
}

TEST(WindowsVersionTest, DisplayTexts)
{
    const auto x86 = WindowsVersion::ArchitectureX86;
    const auto amd64 = WindowsVersion::ArchitectureAmd64;
    const auto ia64 = WindowsVersion::ArchitectureIa64;
    const auto workstation = WindowsVersion::Workstation;
    struct Case { WindowsVersion version; const char* text; };
    // Product name, edition and service pack are joined in that order, and 6.x and 10.x add the
    // bit width for x86 and amd64. In 5.2 the suites have a priority: compute server together with
    // datacenter gives the Compute Cluster Edition. An unknown minor version leaves just
    // "Microsoft ", plus the width for 10.1, while major version 4 gives an empty text.
    const Case cases[] = {
        {Version(6, 1, workstation, amd64, 0, 0x01, "Service Pack 1"),
         "Microsoft Windows 7 Ultimate Edition Service Pack 1, 64-bit"},
        {Version(6, 1, Server, amd64, 0, 0x0C), "Microsoft Windows Server 2008 R2 Datacenter Edition (core installation), 64-bit"},
        {Version(6, 0, workstation, x86, 0, 0x03), "Microsoft Windows Vista Home Premium Edition, 32-bit"},
        {Version(6, 2, workstation, amd64, 0, 0x30), "Microsoft Windows 8 Professional, 64-bit"},
        {Version(6, 3, Server, amd64, 0, 0x07), "Microsoft Windows Server 2012 R2 Standard Edition, 64-bit"},
        // An edition outside the table and a 6.x without a product name add nothing.
        {Version(6, 3, workstation, amd64, 0, 0x65), "Microsoft Windows 8.1 , 64-bit"},
        {Version(6, 4, workstation, ia64, 0, 0x19), "Microsoft Small Business Server Premium Edition"},
        {Version(10, 0, workstation, amd64, 0, 0x30), "Microsoft Windows 10 Technical Preview , 64-bit"},
        {Version(10, 0, Server, x86), "Microsoft Windows Server Technical Preview , 32-bit"},
        {Version(10, 1, workstation, amd64), "Microsoft , 64-bit"},
        {Version(5, 2, workstation, amd64, 0, 0, "Service Pack 2"), "Microsoft Windows XP Professional x64 Edition Service Pack 2"},
        {Version(5, 2, Server, x86, WindowsVersion::SuiteEnterprise), "Microsoft Windows Server 2003, Enterprise Edition"},
        {Version(5, 2, Server, x86, WindowsVersion::SuiteBlade), "Microsoft Windows Server 2003, Web Edition"},
        {Version(5, 2, Server, x86, WindowsVersion::SuiteComputeServer | WindowsVersion::SuiteDatacenter),
         "Microsoft Windows Server 2003, Compute Cluster Edition"},
        {Version(5, 2, Server, x86), "Microsoft Windows Server 2003, Standard Edition"},
        {Version(5, 2, Server, amd64), "Microsoft Windows Server 2003, Standard x64 Edition"},
        {Version(5, 2, Server, amd64, WindowsVersion::SuiteDatacenter), "Microsoft Windows Server 2003, Datacenter x64 Edition"},
        {Version(5, 2, Server, ia64, WindowsVersion::SuiteEnterprise),
         "Microsoft Windows Server 2003, Enterprise Edition for Itanium-based Systems"},
        {Version(5, 2, Server, ia64), "Microsoft Windows Server 2003, "},
        {Version(5, 2, Server, x86, WindowsVersion::SuiteStorageServer), "Microsoft Windows Storage Server 2003Standard Edition"},
        {Version(5, 2, workstation, x86, WindowsVersion::SuiteHomeServer), "Microsoft Windows Home Server"},
        {Version(5, 1, workstation, x86, WindowsVersion::SuitePersonal, 0, "Service Pack 3"),
         "Microsoft Windows XP Home Edition Service Pack 3"},
        {Version(5, 1, workstation, x86), "Microsoft Windows XP Professional"},
        {Version(5, 0, workstation, x86), "Microsoft Windows 2000 Professional"},
        {Version(5, 0, Server, x86, WindowsVersion::SuiteDatacenter), "Microsoft Windows 2000 Datacenter Server"},
        {Version(5, 0, Server, x86, WindowsVersion::SuiteEnterprise), "Microsoft Windows 2000 Advanced Server"},
        {Version(5, 0, Server, x86), "Microsoft Windows 2000 Server"},
        {Version(5, 3, workstation, x86), "Microsoft "},
        {Version(4, 0, workstation, x86), ""},
    };
    // The whole text is compared, spaces included. A product name brings its own trailing space,
    // which is why a missing edition leaves "8.1 , 64-bit".
    for (const Case& c : cases)
        EXPECT_EQ(c.version.GetDisplayText(), c.text);
}

TEST(WindowsVersionTest, R2MetricAndNonNtPlatform)
{
    WindowsVersion r2 = Version(5, 2, Server, WindowsVersion::ArchitectureX86, WindowsVersion::SuiteEnterprise);
    // The R2 of Server 2003 shares version 5.2 with the first release, so only this flag tells
    // them apart. The mark goes before the comma, ahead of the edition.
    r2.serverR2 = true;
    EXPECT_EQ(r2.GetDisplayText(), "Microsoft Windows Server 2003 R2, Enterprise Edition");

    // On an NT platform 6.1 names Windows 7, as in the table above. Clearing the flag must win
    // over the version numbers and give an empty text.
    WindowsVersion windows98 = Version(6, 1, WindowsVersion::Workstation, WindowsVersion::ArchitectureX86);
    windows98.ntPlatform = false;
    EXPECT_EQ(windows98.GetDisplayText(), "");
}

TEST(WindowsVersionTest, ProductTypesOutsideTheEditionTableAddNoEdition)
{
    // Zero and values lying between or just past those with a name, such as 0x31 after the 0x30
    // that gives Professional. A lookup that is off by one would print a neighbour's edition here.
    for (const uint32_t productInfoType : {0x00u, 0x05u, 0x10u, 0x13u, 0x31u})
    {
        // Version 6.0 with the server type is Server 2008; the same numbers on a workstation would
        // read as Vista.
        const WindowsVersion version = Version(6, 0, Server, WindowsVersion::ArchitectureX86, 0, productInfoType);
        EXPECT_EQ(version.GetDisplayText(), "Microsoft Windows Server 2008 , 32-bit") << productInfoType;
    }
}
