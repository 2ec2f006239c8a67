#include <regex>

#include <gtest/gtest.h>

#include "SystemBasicInfo.h"

// Only the forms are checked: a container may have no interface but loopback and no CPU name.
TEST(SystemBasicInfoTest, AnswersOfThisMachineAreWellFormed)
{
    SystemBasicInfo* info = SystemBasicInfo::Instance();
    EXPECT_EQ(info, SystemBasicInfo::Instance());

    const std::string macs = info->GetMacAddr().utf8_string();
    EXPECT_TRUE(std::regex_match(macs, std::regex("([0-9a-f]{2}(-[0-9a-f]{2})*,)*"))) << macs;

    EXPECT_TRUE(std::regex_match(info->GetMemInfo().utf8_string(), std::regex("[1-9][0-9]* GB"))) << info->GetMemInfo();

    const wxString cpu = info->GetCpuInfo();
    EXPECT_EQ(cpu, cpu.Strip(wxString::both));
    EXPECT_EQ(cpu.find('\n'), wxString::npos);

    const wxString system = info->GetSystemVer();
    EXPECT_EQ(system.find('\n'), wxString::npos);
    EXPECT_EQ(system.find('"'), wxString::npos);
}
