#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/process.h>
#include <wx/utils.h>

#include "../../delegates/gui/AnswerRecorder.h"
#include "TestFolders.h"

// A second start of the real program beside the test, which plays the running instance: the
// same runtime folder (so the same instance locks and sockets), a data folder of its own (so
// what it made shows how far its start-up went).
class SecondStart : public wxProcess
{
public:
    explicit SecondStart(const std::vector<std::string>& arguments) : dataFolder_(NewDataFolder())
    {
        wxExecuteEnv environment;
        wxGetEnvMap(&environment.env);
        environment.env["XDG_DATA_HOME"] = wxString::FromUTF8(dataFolder_.c_str());
        std::vector<wxString> words{wxString::FromUTF8((TestFolders::ProgramFolder() + "/Shopdesk").c_str())};
        for (const std::string& argument : arguments)
            words.push_back(wxString::FromUTF8(argument.c_str()));
        std::vector<const wchar_t*> argv;
        for (const wxString& word : words)
            argv.push_back(word.wc_str());
        argv.push_back(nullptr);
        pid_ = wxExecute(argv.data(), wxEXEC_ASYNC, this, &environment);
    }

    ~SecondStart() override
    {
        if (!ended_ && pid_ > 0)
        {
            wxProcess::Kill(pid_, wxSIGKILL);
            // The toolkit calls back into this object once the process is reaped: it must
            // outlive the end, however slowly a loaded machine gets there.
            PumpUntil([this] { return ended_; }, std::chrono::seconds(60));
        }
    }

    bool Started() const { return pid_ > 0; }
    long Pid() const { return pid_; }
    bool WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        return PumpUntil([this] { return ended_; }, timeout);
    }
    bool Ended() const { return ended_; }
    // What to tell when a start ended where it should have kept running.
    std::string Outcome() const
    {
        return ended_ ? "it ended with status " + std::to_string(exitStatus_) : "it is still starting";
    }
    // The start went past the instance check: it opened a global database of its own.
    bool OpenedItsDatabase() const
    {
        return std::filesystem::exists(dataFolder_ + "/korvex/Misc/global.db");
    }
    bool WaitUntilRunningAsItsOwnInstance()
    {
        return PumpUntil([this] { return OpenedItsDatabase() || ended_; }, std::chrono::seconds(60)) && !ended_;
    }

private:
    void OnTerminate(int, int status) override
    {
        exitStatus_ = status;
        ended_ = true;
    }

    static std::string NewDataFolder()
    {
        static int starts = 0;
        const std::string folder = TestFolders::Root() + "/second-start-" + std::to_string(++starts);
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::string dataFolder_;
    long pid_ = 0;
    bool ended_ = false;
    int exitStatus_ = 0;
};
