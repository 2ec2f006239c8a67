#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../../delegates/gui/AnswerRecorder.h"
#include "ChildProcess.h"
#include "TestFolders.h"

// A second start of the real program beside the test, which plays the running instance: the
// same runtime folder (so the same instance locks and sockets), a data folder of its own (so
// what it made shows how far its start-up went). Spawned, not forked: a fork of this threaded,
// sanitized process may copy an allocator lock another thread holds and hang before its exec.
class SecondStart
{
public:
    explicit SecondStart(const std::vector<std::string>& arguments)
        : dataFolder_(NewDataFolder()),
          process_(TestFolders::ProgramFolder() + "/Shopdesk", arguments, OptionsFor(dataFolder_))
    {
    }

    ~SecondStart()
    {
        process_.Stop();
        StopItsCrashServer();
    }
    SecondStart(const SecondStart&) = delete;
    SecondStart& operator=(const SecondStart&) = delete;

    bool Started() const { return process_.GetPid() > 0; }
    long Pid() const { return process_.GetPid(); }
    bool WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        return PumpUntil([this] { return Ended(); }, timeout);
    }
    bool Ended() { return !process_.IsRunning(); }
    // What to tell when a start ended where it should have kept running.
    std::string Outcome()
    {
        const std::optional<ChildProcess::Exit> ended = process_.WaitForExit(std::chrono::milliseconds(0));
        return ended ? "it ended with " + ended->Describe() : "it is still starting";
    }
    // The start went past the instance check: it opened a global database of its own.
    bool OpenedItsDatabase() const
    {
        return std::filesystem::exists(dataFolder_ + "/korvex/Misc/global.db");
    }
    bool WaitUntilRunningAsItsOwnInstance()
    {
        return PumpUntil([this] { return OpenedItsDatabase() || Ended(); }, std::chrono::seconds(60)) && !Ended();
    }

private:
    // A start that runs as its own instance launches a crash server, detached from it and with
    // the test's output, which waits a minute for a client that a start stopped early never
    // becomes: the test's runner would wait for that output to close.
    void StopItsCrashServer() const
    {
        const std::string marker = "XDG_DATA_HOME=" + dataFolder_;
        for (pid_t pid : ChildProcess::PidsRunning(TestFolders::ProgramFolder() + "/Crashsender"))
            if (EnvironmentHas(pid, marker))
                ChildProcess::StopPid(pid);
    }

    static bool EnvironmentHas(pid_t pid, const std::string& entry)
    {
        std::ifstream environment("/proc/" + std::to_string(pid) + "/environ");
        std::string line;
        while (std::getline(environment, line, '\0'))
            if (line == entry)
                return true;
        return false;
    }

    static ChildProcess::Options OptionsFor(const std::string& dataFolder)
    {
        ChildProcess::Options options;
        for (char** entry = environ; *entry; ++entry)
            if (std::string(*entry).rfind("XDG_DATA_HOME=", 0) != 0)
                options.environment.emplace_back(*entry);
        options.environment.push_back("XDG_DATA_HOME=" + dataFolder);
        return options;
    }

    static std::string NewDataFolder()
    {
        static int starts = 0;
        const std::string folder = TestFolders::Root() + "/second-start-" + std::to_string(++starts);
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::string dataFolder_;
    ChildProcess process_;
};
