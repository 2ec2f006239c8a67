// The two waits of a merchant's login, measured from outside the real program as the merchant
// meets them: the real Shopdesk against a test platform that asks for the phone check (a first
// login on the machine), driven through the X server. From the Return in the login window to the
// phone check window shown and drawn, and from the phone check's "提交" to the main bar drawn;
// each run starts fresh processes, medians per step. The bench polls the X server every 2 ms, a
// window search costs a few more: the figures carry that much. Arguments: runs (default 5).
// Runs on an X server of its own (scripts/own-display.sh), from build/bin.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchStatistics.h"
#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "TestFolders.h"
#include "WaitUntil.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace
{

struct Run
{
    bool ok = false;
    double toPhoneCheckMs = 0;
    double toMainBarMs = 0;
};

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The phone check window shown and drawn: its middle is anything but an empty window's black.
EndToEnd::WindowId DrawnPhoneCheck(EndToEnd& e2e)
{
    const EndToEnd::WindowId phone = VisibleWindowSized(e2e, DemoPhoneCheckWidth, DemoPhoneCheckHeight);
    try
    {
        return phone != 0 && e2e.WindowPixel(phone, DemoPhoneCheckWidth / 2, DemoPhoneCheckHeight / 2) !=
                                 EndToEnd::Colour{}
                   ? phone
                   : 0;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

Run MeasureOnce()
{
    Run run;
    EndToEnd e2e;
    e2e.StartPlatform();
    e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    if (login == 0)
        return run;
    TypeDemoAccount(e2e, login);
    const Clock::time_point returnPressed = Clock::now();
    e2e.Key("Return");
    EndToEnd::WindowId phone = 0;
    if (!WaitUntil([&] { return (phone = DrawnPhoneCheck(e2e)) != 0; }, 60s))
        return run;
    run.toPhoneCheckMs = MillisecondsSince(returnPressed);

    if (!FillDemoPhoneCheck(e2e, phone, 0, 0))
        return run;
    const Clock::time_point submitted = Clock::now();
    e2e.Click(phone, DemoPhoneCheckSubmitX, DemoPhoneCheckSubmitY);
    if (WaitForMainBar(e2e) == 0)
        return run;
    run.toMainBarMs = MillisecondsSince(submitted);
    run.ok = true;
    return run;
}
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TestFolders::SetUp(argv[0]);
    std::vector<double> toPhoneCheck;
    std::vector<double> toMainBar;
    int failures = 0;
    for (int i = 0; i < runs; ++i)
    {
        const Run run = MeasureOnce();
        if (!run.ok)
        {
            ++failures;
            continue;
        }
        std::printf("run %d: Return to the phone check drawn %.1f ms, its submit to the main bar drawn %.1f ms\n",
                    i + 1, run.toPhoneCheckMs, run.toMainBarMs);
        toPhoneCheck.push_back(run.toPhoneCheckMs);
        toMainBar.push_back(run.toMainBarMs);
    }
    if (!toPhoneCheck.empty())
        std::printf("login, median of %zu fresh processes: Return to the phone check drawn %.1f ms; "
                    "phone check submitted to the main bar drawn %.1f ms\n",
                    toPhoneCheck.size(), BenchStatistics::Median(toPhoneCheck), BenchStatistics::Median(toMainBar));
    TestFolders::TearDown();
    if (failures > 0)
        std::fprintf(stderr, "login_steps_bench: %d runs did not reach the main bar\n", failures);
    return failures == 0 ? 0 : 1;
}
