/*
 * Builds the display text from version fields that the caller has filled in beforehand. The major
 * version picks a naming method, which then uses the minor version, product type, suite bits or
 * edition number; the service pack and architecture are added at the end. The pieces are simply
 * joined, so the blanks and commas at the ends of the names are part of the format. A combination
 * without a name contributes an empty text rather than an error.
 */
#include "WindowsVersion.h"

#include <map>

wxString WindowsVersion::GetDisplayText() const
{
    if (!ntPlatform || majorVersion <= 4)
        return wxString();
    // A 6.1 server with edition 0x0A, no service pack and AMD64 gives "Microsoft Windows Server
    // 2008 R2 Enterprise Edition, 64-bit".
    wxString text = "Microsoft " + ProductName();
    if (!servicePack.empty())
        text += " " + servicePack;
    return text + ArchitectureSuffix();
}

wxString WindowsVersion::ProductName() const
{
    switch (majorVersion)
    {
    case 10:
        return ProductNameOf10();
    case 6:
        // The product name ends in a blank so that the edition can follow directly.
        return ProductNameOf6() + EditionOf6();
    case 5:
        switch (minorVersion)
        {
        case 2:
            return ProductNameOf5_2();
        case 1:
            return ProductNameOf5_1();
        case 0:
            return ProductNameOf5_0();
        }
        // Reached for a 5.x minor version other than 0, 1 or 2, which then gets an empty name.
        break;
    }
    return wxString();
}

wxString WindowsVersion::ProductNameOf10() const
{
    if (minorVersion != 0)
        return wxString();
    return IsWorkstation() ? "Windows 10 Technical Preview " : "Windows Server Technical Preview ";
}

wxString WindowsVersion::ProductNameOf6() const
{
    switch (minorVersion)
    {
    case 0:
        return IsWorkstation() ? "Windows Vista " : "Windows Server 2008 ";
    case 1:
        return IsWorkstation() ? "Windows 7 " : "Windows Server 2008 R2 ";
    case 2:
        return IsWorkstation() ? "Windows 8 " : "Windows Server 2012 ";
    case 3:
        return IsWorkstation() ? "Windows 8.1 " : "Windows Server 2012 R2 ";
    }
    return wxString();
}

wxString WindowsVersion::EditionOf6() const
{
    // Built once, on the first call. Numbers not listed, such as 0x05, give an empty edition.
    static const std::map<uint32_t, wxString> editions = {
        {0x01, "Ultimate Edition"},
        {0x02, "Home Basic Edition"},
        {0x03, "Home Premium Edition"},
        {0x04, "Enterprise Edition"},
        {0x06, "Business Edition"},
        {0x07, "Standard Edition"},
        {0x08, "Datacenter Edition"},
        {0x09, "Small Business Server"},
        {0x0A, "Enterprise Edition"},
        {0x0B, "Starter Edition"},
        {0x0C, "Datacenter Edition (core installation)"},
        {0x0D, "Standard Edition (core installation)"},
        {0x0E, "Enterprise Edition (core installation)"},
        {0x0F, "Enterprise Edition for Itanium-based Systems"},
        {0x11, "Web Server Edition"},
        {0x12, "Cluster Server Edition"},
        {0x19, "Small Business Server Premium Edition"},
        {0x30, "Professional"},
    };
    const auto found = editions.find(productInfoType);
    return found != editions.end() ? found->second : wxString();
}

wxString WindowsVersion::ProductNameOf5_2() const
{
    wxString name;
    // The order decides when several conditions hold: the R2 flag wins over the suite bits. The
    // 64-bit Windows XP also reports version 5.2, hence the check of product type and architecture
    // before falling back to Server 2003.
    if (serverR2)
        name = "Windows Server 2003 R2, ";
    else if (HasSuite(SuiteStorageServer))
        name = "Windows Storage Server 2003";
    else if (HasSuite(SuiteHomeServer))
        name = "Windows Home Server";
    else if (IsWorkstation() && architecture == ArchitectureAmd64)
        name = "Windows XP Professional x64 Edition";
    else
        name = "Windows Server 2003, ";
    // A server with AMD64 and the enterprise bit becomes "Windows Server 2003, " plus "Enterprise
    // x64 Edition".
    if (!IsWorkstation())
        name += ServerEditionOf5_2();
    return name;
}

wxString WindowsVersion::ServerEditionOf5_2() const
{
    if (architecture == ArchitectureIa64)
    {
        if (HasSuite(SuiteDatacenter))
            return "Datacenter Edition for Itanium-based Systems";
        if (HasSuite(SuiteEnterprise))
            return "Enterprise Edition for Itanium-based Systems";
        return wxString();
    }
    if (architecture == ArchitectureAmd64)
    {
        // Datacenter is tested before Enterprise because both bits may be set: a mask of 0x0082
        // must be named Datacenter.
        if (HasSuite(SuiteDatacenter))
            return "Datacenter x64 Edition";
        if (HasSuite(SuiteEnterprise))
            return "Enterprise x64 Edition";
        return "Standard x64 Edition";
    }
    // Everything that is neither Itanium nor AMD64 arrives here, including an unknown
    // architecture.
    if (HasSuite(SuiteComputeServer))
        return "Compute Cluster Edition";
    if (HasSuite(SuiteDatacenter))
        return "Datacenter Edition";
    if (HasSuite(SuiteEnterprise))
        return "Enterprise Edition";
    if (HasSuite(SuiteBlade))
        return "Web Edition";
    return "Standard Edition";
}

wxString WindowsVersion::ProductNameOf5_1() const
{
    return wxString("Windows XP ") + (HasSuite(SuitePersonal) ? "Home Edition" : "Professional");
}

wxString WindowsVersion::ProductNameOf5_0() const
{
    wxString name = "Windows 2000 ";
    if (IsWorkstation())
        return name + "Professional";
    // The same order as for 5.2, for masks that carry both bits.
    if (HasSuite(SuiteDatacenter))
        return name + "Datacenter Server";
    if (HasSuite(SuiteEnterprise))
        return name + "Advanced Server";
    return name + "Server";
}

wxString WindowsVersion::ArchitectureSuffix() const
{
    // For 5.x no suffix is added; where the 5.2 names tell the architecture, they do so in the
    // edition text.
    if (majorVersion <= 5)
        return wxString();
    if (architecture == ArchitectureAmd64)
        return ", 64-bit";
    if (architecture == ArchitectureX86)
        return ", 32-bit";
    // Itanium and unknown architectures get no suffix.
    return wxString();
}
