#include <gtest/gtest.h>

#include "LinuxSystemText.h"

using LinuxSystemText::NetworkInterface;

TEST(LinuxSystemTextTest, OsDescriptionFromPrettyNameAndMachine)
{
    const std::string debian =
        "# written by the distribution\n"
        "NAME=\"Debian GNU/Linux\"\n"
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
        "VERSION_ID=\"12\"\n";
    struct Case { std::string osRelease; const char* machine; const char* text; };
    const Case cases[] = {
        {debian, "x86_64", "Debian GNU/Linux 12 (bookworm), 64-bit"},
        {debian, "i686", "Debian GNU/Linux 12 (bookworm), 32-bit"},
        {debian, "i386", "Debian GNU/Linux 12 (bookworm), 32-bit"},
        {debian, "aarch64", "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=Alpine\n", "x86_64", "Alpine, 64-bit"},
        {"PRETTY_NAME='Arch Linux'\r\n", "x86_64", "Arch Linux, 64-bit"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ there\"\n", "", "Say \"hi\" \\ there"},
        {"NAME=\"Debian\"\n# PRETTY_NAME=\"commented out\"\n", "x86_64", ""},
        {"PRETTY_NAME=\"\"\n", "x86_64", ""},
        {"", "x86_64", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinuxSystemText::OsDescription(c.osRelease, c.machine), c.text) << c.osRelease;

    EXPECT_EQ(LinuxSystemText::OsDescription("PRETTY_NAME=\"\xe6\xb7\xb1\xe5\xba\xa6 20\"\n", "x86_64"),
              wxString(L"深度 20, 64-bit"));
}

TEST(LinuxSystemTextTest, HardwareAddressesEachEndWithAComma)
{
    const std::vector<NetworkInterface> interfaces = {
        {"lo", "00:00:00:00:00:00\n"},
        {"eth0", "00:1A:2b:3c:4d:5e\n"},
        {"sit0", "00:00:00:00\n"},
        {"tun0", ""},
        {"wlan0", "0a:00:27:00:00:0c\n"},
        {"broken", "0a:zz:27:00:00:0c\n"},
        {"short", "a:b:c:d:e:f\n"},
    };
    EXPECT_EQ(LinuxSystemText::HardwareAddresses(interfaces), "00-1a-2b-3c-4d-5e,0a-00-27-00-00-0c,0a-0b-0c-0d-0e-0f,");
    EXPECT_EQ(LinuxSystemText::HardwareAddresses({{"eth1", "02:fc:00:00:00:01"}}), "02-fc-00-00-00-01,");
    EXPECT_EQ(LinuxSystemText::HardwareAddresses({{"lo", "00:00:00:00:00:00"}}), "");
    EXPECT_EQ(LinuxSystemText::HardwareAddresses({}), "");
}

TEST(LinuxSystemTextTest, ProcessorNameIsTheFirstModelName)
{
    const std::string intel =
        "processor\t: 0\n"
        "vendor_id\t: GenuineIntel\n"
        "model\t\t: 158\n"
        "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
        "\n"
        "processor\t: 1\n"
        "model name\t: Another name\n";
    const std::string arm =
        "processor\t: 0\n"
        "BogoMIPS\t: 48.00\n"
        "CPU implementer\t: 0x41\n";
    EXPECT_EQ(LinuxSystemText::ProcessorName(intel), "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    EXPECT_EQ(LinuxSystemText::ProcessorName(arm), "");
    EXPECT_EQ(LinuxSystemText::ProcessorName(""), "");
}

TEST(LinuxSystemTextTest, MemoryCountsAPartialGigabyteAsWhole)
{
    struct Case { const char* meminfo; const char* text; };
    const Case cases[] = {
        // 8,467,460,096 bytes.
        {"MemTotal:        8268984 kB\nMemFree:  100 kB\n", "8 GB"},
        // Exactly 8 * 2^30 bytes is 8, not 9.
        {"MemTotal:        8388608 kB\n", "8 GB"},
        {"MemTotal:        8388609 kB\n", "9 GB"},
        {"MemFree:  100 kB\nMemTotal:       24682156 kB\n", "24 GB"},
        {"MemFree:  100 kB\n", "0 GB"},
        {"", "0 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinuxSystemText::MemorySize(c.meminfo), c.text) << c.meminfo;

    EXPECT_EQ(LinuxSystemText::WholeGigabytes(0), 0u);
    EXPECT_EQ(LinuxSystemText::WholeGigabytes(1), 1u);
    EXPECT_EQ(LinuxSystemText::WholeGigabytes(uint64_t(1) << 30), 1u);
    EXPECT_EQ(LinuxSystemText::WholeGigabytes((uint64_t(1) << 30) + 1), 2u);
}
