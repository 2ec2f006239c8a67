// The time from the start of a merchant's login to the first paint of the main bar, for a
// merchant with many contacts, against the test platform: the engine's login, the program's
// login sequence on the UI bus and the bar's show. Prints the median of several runs.
// Arguments: the number of runs (default 5) and the contact count (default 2000). Runs from the
// program folder (theme pictures, "keys.cfg") on an X server of its own (scripts/own-display.sh).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "AppDelegate.h"
#include "AppFolders.h"
#include "BenchStatistics.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "MainBarDialog.h"
#include "MainUi.h"
#include "TestPlatform.h"
#include "UiModuleId.h"
#include "UiParam.h"

using Clock = std::chrono::steady_clock;

namespace
{
// Runs the UI loop until `done` holds; false after a minute.
template <typename Condition>
bool LoopFor(Condition done)
{
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    while (!done())
    {
        if (Clock::now() > deadline)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return true;
}

class BarBenchApp : public wxApp
{
public:
    explicit BarBenchApp(int runs, int contacts, std::string home) : runs_(runs), contacts_(contacts), home_(home) {}

    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    int OnRun() override
    {
        DatabaseManager::Initialize(AppFolders::DataFolder(), home_);
        AppFolders::Ensure(AppFolders::MiscFolder());
        const int failures = Measure(home_);
        IMClient::Instance()->Stop();
        DatabaseManager::Finalize();
        return failures == 0 ? 0 : 1;
    }

private:
    int Measure(const std::string& home)
    {
        const TestDataSet data = TestDataSet::ManyContacts(contacts_);
        TestPlatform platform(data);
        platform.WriteClientConfig(home);
        ClientConfig::Instance()->ParseFile(home + "/im.cfg");
        IMClient* client = IMClient::Instance();
        client->SetStopPause(std::chrono::milliseconds(0));
        MainUi* ui = MainUi::Instance();
        UiParam create(UI_MAIN_BAR, 8);
        ui->Dispatch(&create);
        auto* bar = dynamic_cast<MainBarDialog*>(GetTopWindow());
        if (!bar)
            return 1;
        std::atomic<bool> painted{false};
        bar->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
            painted = true;
            event.Skip();
        });
        const TestAccount& account = platform.GetData().accounts.front();
        std::vector<double> times;
        int failures = 0;
        for (int run = 0; run < runs_; ++run)
        {
            painted = false;
            std::atomic<int> last{-1};
            const auto start = Clock::now();
            client->Start();
            LoginUserInfo user;
            user.SetType(IM_TYPE_SELLER);
            user.SetUserName(wxString::FromUTF8(account.userName));
            user.SetPassword(wxString::FromUTF8(account.password));
            client->Login(user, [&last](LoginStatus status, wxAny) { last = status; });
            bool loggedIn = LoopFor([&last] { return last == LOGIN_PHONE_DONE || last == LOGIN_FAILED; }) &&
                            last == LOGIN_PHONE_DONE;
            if (loggedIn)
            {
                client->LoginHttp();
                loggedIn = LoopFor([&last] { return last == LOGIN_CONNECTED || last == LOGIN_FAILED; }) &&
                           last == LOGIN_CONNECTED;
            }
            if (loggedIn)
                ui->GetAppDelegate().MakeLoginCallback()(LOGIN_CONNECTED);
            if (loggedIn && LoopFor([&painted] { return painted.load(); }))
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            else
                ++failures;
            ui->GetAppDelegate().Logout();
            LoopFor([bar] { return !bar->IsShown(); });
        }
        if (!times.empty())
            std::printf("%d contacts: login to the main bar's first paint, median of %zu runs: %.1f ms\n", contacts_,
                        times.size(), BenchStatistics::Median(times));
        if (failures > 0)
            std::fprintf(stderr, "mainbar_login_bench: %d logins did not reach the bar\n", failures);
        UiParam close(UI_MAIN_BAR, 9);
        ui->Dispatch(&close);
        return failures;
    }

    int runs_;
    int contacts_;
    std::string home_;
};
}

int main(int argc, char** argv)
{
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    const int contacts = std::max(1, argc > 2 ? std::atoi(argv[2]) : 2000);
    // The merchant's data, log and lock files go to a folder of this run.
    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       ("mainbar-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    wxApp::SetInstance(new BarBenchApp(runs, contacts, home.string()));
    const int result = wxEntry(argc, argv);
    std::filesystem::remove_all(home);
    return result;
}
