#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PatchRunner.h"
#include "TestFolders.h"
#include "WaitUntil.h"

namespace
{
namespace fs = std::filesystem;

std::vector<std::string> RecordedLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}
}

TEST(PatchRunnerTest, DefaultsAreTheTenSecondWaitAndThePackageInstaller)
{
    const PatchRunner::Settings defaults = PatchRunner::Defaults();
    EXPECT_EQ(defaults.delay, std::chrono::milliseconds(10000));
    EXPECT_EQ(defaults.installer, (std::vector<std::string>{"pkexec", "apt-get", "install", "-y"}));
}

struct InstallerCase
{
    const char* name;
    std::vector<std::string> arguments;
};

class PatchRunnerInstallerTest : public ::testing::TestWithParam<InstallerCase>
{
};

// The installer gets each argument whole, runs in "/", and not before the delay.
TEST_P(PatchRunnerInstallerTest, StartsTheInstallerAfterTheDelay)
{
    const std::string record = TestFolders::Temp() + "/installer.txt";
    const std::string installer = TestFolders::Temp() + "/recording installer";
    TestFolders::WriteFile(installer, "#!/bin/sh\n{ echo \"$1\"; pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '"
                                          + record + ".tmp'\nmv '" + record + ".tmp' '" + record + "'\n");
    fs::permissions(installer, fs::perms::owner_all);
    // The seam splits the command at blanks, so the script's own name goes behind a link.
    const std::string link = TestFolders::Temp() + "/installer";
    fs::create_symlink(installer, link);

    std::vector<std::string> command = {TestFolders::ProgramFolder() + "/Patchrunner"};
    command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const auto started = std::chrono::steady_clock::now();
    ChildProcess runner(command, TestFolders::Temp() + "/runner.err",
                        {{"SHOPDESK_PATCH_DELAY_MS", "200"}, {"SHOPDESK_PATCH_INSTALLER", link + " --from-test"}});
    EXPECT_EQ(runner.ExitCode(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(record); }));
    std::vector<std::string> expected = {"--from-test", "/", "[--from-test]"};
    for (const std::string& argument : GetParam().arguments)
        expected.push_back("[" + argument + "]");
    EXPECT_EQ(RecordedLines(record), expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, PatchRunnerInstallerTest,
                         ::testing::Values(InstallerCase{"PackageWithBlanks", {"/home/a b/update 2.deb"}},
                                           InstallerCase{"NoPackage", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatchRunnerTest, EndsWithZeroWhenTheInstallerIsMissing)
{
    ChildProcess runner({TestFolders::ProgramFolder() + "/Patchrunner", "/tmp/p.deb"}, TestFolders::Temp() + "/runner.err",
                        {{"SHOPDESK_PATCH_DELAY_MS", "0"}, {"SHOPDESK_PATCH_INSTALLER", TestFolders::Temp() + "/missing"}});
    EXPECT_EQ(runner.ExitCode(), 0);
}
