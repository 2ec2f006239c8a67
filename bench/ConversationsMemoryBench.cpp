// What the chat window costs the machine at work, measured from outside in the merchant's
// session (MerchantSession): the real Shopdesk logged in as the test platform's demo merchant,
// one message from each of 50 buyers, so that the window holds 50 conversations (the window's
// state probe counts them), and the information column's three pages, customer, products and
// orders, shown one after the other with a click on their tabs. After the settling seconds the
// Pss of the program's process tree (its web process included) is taken. In the same run, the
// program ended and its processes gone, the yardstick (minimal_web_views) shows the same pages
// in as many views related to one web process, drawn as the program draws them, and its tree's
// Pss is taken the same way. Pss shares the pages of a library among every process that maps
// it, on the whole machine: the two are measured one after the other, never side by side.
// Every run starts fresh processes; medians of the runs. Arguments: runs (default 5), buyers
// (default 50), settling seconds (default 5), the yardstick (default ./minimal_web_views).
// Runs on an X server of its own (scripts/own-display.sh), from build/bin.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchStatistics.h"
#include "ChatProbe.h"
#include "EndToEnd.h"
#include "MerchantSession.h"
#include "OutsidePointer.h"
#include "ProcessTreeMemory.h"
#include "TestFolders.h"
#include "UiPing.h"
#include "WaitUntil.h"

namespace
{
const char* const Seller = "demo@im.korvex.test";
const char* const YardstickReady = "^minimal web views ready$";
const auto StepTimeout = std::chrono::seconds(60);

// The information column's tabs in the window's title row, from the window's top right: the
// customer, products and orders pages.
const int TabY = 57;
const int TabsFromRight[] = {283, 245, 207};

// The program draws its pages without WebKit's GL compositor and keeps GTK from loading the GL
// driver: the yardstick draws the same way (with WebKit's defaults its web process alone held
// about 240 MB instead of 60).
const char* const RenderingSettings[] = {"WEBKIT_DISABLE_COMPOSITING_MODE", "WEBKIT_DISABLE_DMABUF_RENDERER"};

struct Run
{
    bool ok = false;
    double programMb = 0;
    double yardstickMb = 0;
    std::string programTree;
    std::string yardstickTree;
};

std::string Message(int buyer)
{
    const std::string number = std::to_string(buyer);
    return "<message id='memory-" + number + "' type='chat' from='contact" + number + "@im.korvex.test/pc' to='" +
           Seller + "'><body>about my order " + number + "</body></message>";
}

bool AllWrote(MerchantSession& session, ChatProbe& probe, int buyers)
{
    for (int buyer = 0; buyer < buyers; ++buyer)
        session.Case().Platform().GetXmppServer().PushRaw(Seller, Message(buyer));
    return WaitUntil([&] { return probe.Read().conversations.size() >= static_cast<size_t>(buyers); }, StepTimeout);
}

// Clicks each page's tab and lets the window answer before the next.
bool ShowEveryPage(MerchantSession& session, EndToEnd::WindowId chat)
{
    OutsidePointer pointer;
    UiPing ping(chat);
    const EndToEnd::Geometry g = session.ChatArea();
    for (const int fromRight : TabsFromRight)
    {
        pointer.Click(g.x + g.width - fromRight, g.y + TabY);
        if (!ping.AnswerWithin(StepTimeout))
            return false;
    }
    return true;
}

void Settle(std::chrono::seconds settling)
{
    std::this_thread::sleep_for(settling);
}

bool AllGone(const std::vector<pid_t>& processes)
{
    return std::all_of(processes.begin(), processes.end(),
                       [](pid_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); });
}

bool MeasureYardstick(MerchantSession& session, const std::string& yardstick, std::chrono::seconds settling, Run& run)
{
    EndToEnd& e2e = session.Case();
    for (const char* const setting : RenderingSettings)
        e2e.SetEnvironment(setting, "1");
    e2e.SetEnvironment("GDK_GL", "disable");
    const std::string pages = "file://" + e2e.InstallFolder() + "/resources/";
    const std::string orders = e2e.Platform().GetIMServer().GetAddress() + "/win/v0/order-pages.html";
    ChildProcess& program = e2e.Start(yardstick, {pages + "pages/info/served-info.html",
                                                  pages + "order/product-info-new.html", orders,
                                                  pages + "load/loding.html"});
    if (e2e.FindWindow(YardstickReady, StepTimeout) == 0)
        return false;
    Settle(settling);
    run.yardstickMb = ProcessTreeMemory::PssMegabytes(program.GetPid());
    run.yardstickTree = ProcessTreeMemory::Describe(program.GetPid());
    return true;
}

Run MeasureOnce(int buyers, std::chrono::seconds settling, const std::string& yardstick)
{
    Run run;
    MerchantSession session;
    ChatProbe probe(session.Case().CaseFolder() + "/probe.json");
    const EndToEnd::WindowId chat = session.OpenChatWindow(buyers, session.Case().CaseFolder() + "/probe.json");
    if (chat == 0 || !AllWrote(session, probe, buyers) || !ShowEveryPage(session, chat))
        return run;
    Settle(settling);
    run.programMb = ProcessTreeMemory::PssMegabytes(session.ProgramPid());
    run.programTree = ProcessTreeMemory::Describe(session.ProgramPid());
    const std::vector<pid_t> programTree = ProcessTreeMemory::Tree(session.ProgramPid());
    session.StopProgram();
    if (!WaitUntil([&] { return AllGone(programTree); }, StepTimeout))
        return run;
    run.ok = MeasureYardstick(session, yardstick, settling, run);
    return run;
}
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int buyers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    const std::chrono::seconds settling(argc > 3 ? std::max(0, std::atoi(argv[3])) : 5);
    const std::filesystem::path beside = std::filesystem::absolute(argv[0]).parent_path();
    const std::string yardstick = argc > 4 ? argv[4] : (beside / "minimal_web_views").string();
    TestFolders::SetUp(argv[0]);
    int failures = 0;
    std::vector<double> programs;
    std::vector<double> yardsticks;
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i)
    {
        const Run run = MeasureOnce(buyers, settling, yardstick);
        if (!run.ok)
        {
            ++failures;
            continue;
        }
        std::printf("run %d: %d conversations and the three pages, process tree %.1f MB Pss (%s); the yardstick's "
                    "%.1f MB (%s): %.2fx\n",
                    i + 1, buyers, run.programMb, run.programTree.c_str(), run.yardstickMb, run.yardstickTree.c_str(),
                    run.programMb / run.yardstickMb);
        programs.push_back(run.programMb);
        yardsticks.push_back(run.yardstickMb);
        ratios.push_back(run.programMb / run.yardstickMb);
    }
    if (!programs.empty())
        std::printf("%d conversations and the three pages shown, medians of %zu fresh runs: process tree %.1f MB Pss, "
                    "a minimal GTK program with the same views in one web process %.1f MB, %.2fx in the same run\n",
                    buyers, programs.size(), BenchStatistics::Median(programs), BenchStatistics::Median(yardsticks),
                    BenchStatistics::Median(ratios));
    TestFolders::TearDown();
    if (failures > 0)
        std::fprintf(stderr, "conversations_memory_bench: %d runs did not reach both measures\n", failures);
    return failures == 0 ? 0 : 1;
}
