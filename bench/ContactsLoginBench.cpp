// What a merchant with many contacts meets after the login, measured from outside the
// program: the real Shopdesk against a test platform whose demo merchant has that many more
// buyers as friends, driven through the X server. Once the main bar has drawn itself the
// bench pings it every 5 ms (the window manager's ping, answered from the UI thread's main
// loop) for the observed seconds and reports the longest wait for an answer, then the Pss of
// the program's process tree. Every run starts fresh processes; medians per size.
// Arguments: runs (default 3), observed seconds (default 10), then contact counts (default
// 2000 20000). Runs on an X server of its own (scripts/own-display.sh), from build/bin.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchStatistics.h"
#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ProcessTreeMemory.h"
#include "TestFolders.h"
#include "UiPing.h"

namespace
{
struct Run
{
    bool ok = false;
    double stallMs = 0;
    double treeMb = 0;
};

Run MeasureOnce(int contacts, std::chrono::milliseconds observed)
{
    Run run;
    EndToEnd e2e;
    e2e.StartPlatform(EndToEnd::DefaultTimeout, {"--contacts", std::to_string(contacts)});
    ChildProcess& program = e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    if (login == 0)
        return run;
    LogInAsDemo(e2e, login);
    const EndToEnd::WindowId bar = WaitForMainBar(e2e);
    if (bar == 0)
        return run;
    UiPing ping(bar);
    run.stallMs = ping.LongestStallFor(observed);
    run.treeMb = ProcessTreeMemory::PssMegabytes(program.GetPid());
    run.ok = true;
    return run;
}
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::chrono::seconds observed(argc > 2 ? std::max(1, std::atoi(argv[2])) : 10);
    std::vector<int> counts;
    for (int i = 3; i < argc; ++i)
        counts.push_back(std::max(0, std::atoi(argv[i])));
    if (counts.empty())
        counts = {2000, 20000};
    TestFolders::SetUp(argv[0]);
    int failures = 0;
    for (const int contacts : counts)
    {
        std::vector<double> stalls;
        std::vector<double> trees;
        for (int i = 0; i < runs; ++i)
        {
            const Run run = MeasureOnce(contacts, observed);
            if (!run.ok)
            {
                ++failures;
                continue;
            }
            std::printf("%d contacts, run %d: longest UI stall %.1f ms, process tree %.1f MB Pss\n", contacts, i + 1,
                        run.stallMs, run.treeMb);
            stalls.push_back(run.stallMs);
            trees.push_back(run.treeMb);
        }
        if (!stalls.empty())
            std::printf("%d contacts: longest UI stall in %lld s after the main bar, median of %zu runs: %.1f ms; "
                        "process tree %.1f MB Pss\n",
                        contacts, static_cast<long long>(observed.count()), stalls.size(),
                        BenchStatistics::Median(stalls), BenchStatistics::Median(trees));
    }
    TestFolders::TearDown();
    if (failures > 0)
        std::fprintf(stderr, "contacts_login_bench: %d runs did not reach the main bar\n", failures);
    return failures == 0 ? 0 : 1;
}
