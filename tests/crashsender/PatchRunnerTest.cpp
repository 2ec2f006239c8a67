/*
 * Tests the patch runner at two levels. Some tests start the built program with a script as its
 * installer, set through environment variables, and judge it by the files that the script and the
 * program leave behind. Others call PatchRunner::Run in this process with its sleep, launch and
 * output callbacks replaced, so that the default ten seconds are recorded and not waited for. Both
 * levels check that a refused package starts no installer and that a missing installer still ends
 * with 0.
 */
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

// A missing file gives an empty list, so the caller's comparison fails instead of a read throwing.
std::vector<std::string> RecordedLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}
}

// RunRecorded starts from these same defaults, so a change here also changes the waits and
// commands expected further down.
TEST(PatchRunnerTest, DefaultsAreTheTenSecondWaitAndThePackageInstaller)
{
    const PatchRunner::Settings defaults = PatchRunner::Defaults();
    EXPECT_EQ(defaults.delay, std::chrono::milliseconds(10000));
    EXPECT_EQ(defaults.installer, (std::vector<std::string>{"pkexec", "apt-get", "install", "-y"}));
}

// The arguments go to the program unchanged; an empty list means that it is started without a
// package.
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
    // The script writes its first argument, its working directory and then each argument in
    // brackets, so that one split at a blank would show as two lines. It writes under a temporary
    // name and renames the result, so the test, which waits for the record to exist, cannot read
    // it half written.
    TestFolders::WriteFile(installer, "#!/bin/sh\n{ echo \"$1\"; pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '"
                                          + record + ".tmp'\nmv '" + record + ".tmp' '" + record + "'\n");
    fs::permissions(installer, fs::perms::owner_all);
    // The seam splits the command at blanks, so the script's own name goes behind a link.
    const std::string link = TestFolders::Temp() + "/installer";
    fs::create_symlink(installer, link);

    std::vector<std::string> command = {TestFolders::ProgramFolder() + "/Patchrunner"};
    command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    // Taken before the program starts, so that the time measured cannot come out shorter than the
    // delay by a late start of the clock.
    const auto started = std::chrono::steady_clock::now();
    ChildProcess runner(command, TestFolders::Temp() + "/runner.err",
                        {{"SHOPDESK_PATCH_DELAY_MS", "200"}, {"SHOPDESK_PATCH_INSTALLER", link + " --from-test"}});
    EXPECT_EQ(runner.ExitCode(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    // The runner's exit code does not tell that the script has finished, so its record is waited
    // for separately.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(record); }));
    // For "/home/a b/update 2.deb" the record has five lines: --from-test, /, [--from-test], [--]
    // and [/home/a b/update 2.deb]. Without a package the separator is left out too, which leaves
    // three.
    std::vector<std::string> expected = {"--from-test", "/", "[--from-test]"};
    if (!GetParam().arguments.empty())
        expected.push_back("[--]");
    for (const std::string& argument : GetParam().arguments)
        expected.push_back("[" + argument + "]");
    EXPECT_EQ(RecordedLines(record), expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, PatchRunnerInstallerTest,
                         ::testing::Values(InstallerCase{"PackageWithBlanks", {"/home/a b/update 2.deb"}},
                                           InstallerCase{"PackageNamedLikeAnOption", {"/tmp/a b/-x.deb"}},
                                           InstallerCase{"NoPackage", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace
{
// What the runner did, recorded instead of sleeping and starting.
struct RecordedRun
{
    std::vector<std::chrono::milliseconds> sleeps;
    std::vector<std::vector<std::string>> launches;
    std::vector<std::string> lines;
    int exitCode = -1;
};

// Without a launch function the command is recorded and reported as started. A caller's own
// function replaces that, so launches then stays empty. The callbacks refer to the local result,
// which is sound because the settings holding them end with this call.
RecordedRun RunRecorded(const std::vector<std::string>& arguments, const PatchRunner::Launch& launch = nullptr)
{
    RecordedRun run;
    PatchRunner::Settings settings = PatchRunner::Defaults();
    settings.sleep = [&](std::chrono::milliseconds delay) { run.sleeps.push_back(delay); };
    settings.launch = launch ? launch : [&](const std::vector<std::string>& command) {
        run.launches.push_back(command);
        return true;
    };
    settings.output = [&](const std::string& line) { run.lines.push_back(line); };
    run.exitCode = PatchRunner::Run(settings, arguments);
    return run;
}
}

// The installer runs as root: a package path it could read as an option, or resolve against
// "/", starts nothing, not even the wait.
TEST(PatchRunnerTest, RefusesPathsThatAreNotAbsolute)
{
    // One path that reads as an option, one relative path and an empty one.
    for (const std::string& package : {std::string("-o"), std::string("pkg.deb"), std::string()})
    {
        const RecordedRun run = RunRecorded({package});
        EXPECT_EQ(run.exitCode, PatchRunner::Refused) << package;
        EXPECT_TRUE(run.sleeps.empty()) << package;
        EXPECT_TRUE(run.launches.empty()) << package;
        EXPECT_EQ(run.lines, std::vector<std::string>{"Patchrunner: refused, not an absolute package path: \""
                                                      + package + "\""});
    }
    // The counterpart: a file name starting with a dash is accepted, because the path itself
    // starts with a slash. The separator still goes in front of it.
    const RecordedRun accepted = RunRecorded({"/tmp/a b/-x.deb"});
    EXPECT_EQ(accepted.exitCode, PatchRunner::Done);
    EXPECT_EQ(accepted.sleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(10000)});
    EXPECT_EQ(accepted.launches, (std::vector<std::vector<std::string>>{
                                     {"pkexec", "apt-get", "install", "-y", "--", "/tmp/a b/-x.deb"}}));
}

TEST(PatchRunnerTest, ProgramRefusesARelativePackageWithoutRunningTheInstaller)
{
    const std::string record = TestFolders::Temp() + "/installer.txt";
    const std::string installer = TestFolders::Temp() + "/touching-installer";
    TestFolders::WriteFile(installer, "#!/bin/sh\ntouch '" + record + "'\n");
    fs::permissions(installer, fs::perms::owner_all);
    for (const std::string package : {"-o", "pkg.deb"})
    {
        // A file for each package, so that the line count below covers a single run.
        const std::string errors = TestFolders::Temp() + "/runner-" + package + ".err";
        ChildProcess runner({TestFolders::ProgramFolder() + "/Patchrunner", package}, errors,
                            {{"SHOPDESK_PATCH_DELAY_MS", "0"}, {"SHOPDESK_PATCH_INSTALLER", installer}});
        EXPECT_EQ(runner.ExitCode(), PatchRunner::Refused) << package;
        EXPECT_EQ(RecordedLines(errors).size(), 1u) << package;
    }
    // Checked after both runs; with a delay of 0 the wait could not be what kept the script from
    // running.
    EXPECT_FALSE(fs::exists(record));
}

// A failed start is reported as a line of output, not through the exit code.
TEST(PatchRunnerTest, EndsWithZeroWhenTheInstallerIsMissing)
{
    const std::string errors = TestFolders::Temp() + "/runner.err";
    ChildProcess runner({TestFolders::ProgramFolder() + "/Patchrunner", "/tmp/p.deb"}, errors,
                        {{"SHOPDESK_PATCH_DELAY_MS", "0"}, {"SHOPDESK_PATCH_INSTALLER", TestFolders::Temp() + "/missing"}});
    EXPECT_EQ(runner.ExitCode(), 0);
    EXPECT_EQ(RecordedLines(errors), std::vector<std::string>{"Patchrunner: the installer could not be started"});

    // The same with the real start, the wait recorded: it still came first.
    const RecordedRun run = RunRecorded({"/tmp/p.deb"}, [](const std::vector<std::string>&) {
        // Ignores the command passed in and starts a path that does not exist, so the real package
        // installer is not run by this test.
        return PatchRunner::StartDetached({TestFolders::Temp() + "/missing", "--", "/tmp/p.deb"});
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.sleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(10000)});
    EXPECT_EQ(run.lines, std::vector<std::string>{"Patchrunner: the installer could not be started"});
}
