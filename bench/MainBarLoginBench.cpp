// The time from the start of a merchant's login to the first paint of the main bar, for a
// merchant with many contacts, against the test platform: the engine's login, the program's
// login sequence on the UI bus and the bar's show. Prints the median of several runs.
// Arguments: the number of runs (default 5) and the contact count (default 2000). Runs from the
// program folder (theme pictures, "keys.cfg") on an X server of its own (scripts/own-display.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>

#include "AppFolders.h"
#include "BenchStatistics.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "GuiBench.h"
#include "IMClient.h"
#include "TestPlatform.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"
#include "mainbar/MainBarDialog.h"

using Clock = std::chrono::steady_clock;

namespace
{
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
        MainUi* ui = MainUi::Instance();
        UiParam create({UI_MAIN_BAR, UI_CMD_CREATE});
        ui->Dispatch(&create);
        auto* bar = dynamic_cast<MainBarDialog*>(GetTopWindow());
        if (!bar)
            return 1;
        std::atomic<bool> painted{false};
        bar->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
            painted = true;
            event.Skip();
        });
        std::vector<double> times;
        int failures = 0;
        for (int run = 0; run < runs_; ++run)
        {
            painted = false;
            const auto start = Clock::now();
            const bool loggedIn = GuiBench::SignIn(platform);
            if (loggedIn && GuiBench::LoopFor([&painted] { return painted.load(); }))
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            else
                ++failures;
            ui->GetSession().Logout();
            GuiBench::LoopFor([bar] { return !bar->IsShown(); });
        }
        if (!times.empty())
            std::printf("%d contacts: login to the main bar's first paint, median of %zu runs: %.1f ms\n", contacts_,
                        times.size(), BenchStatistics::Median(times));
        if (failures > 0)
            std::fprintf(stderr, "mainbar_login_bench: %d logins did not reach the bar\n", failures);
        UiParam close({UI_MAIN_BAR, UI_CMD_CLOSE});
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
    return GuiBench::RunInPrivateHome("mainbar-bench", argc, argv,
                                      [&](const std::string& home) { return new BarBenchApp(runs, contacts, home); });
}
