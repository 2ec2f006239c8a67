#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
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
