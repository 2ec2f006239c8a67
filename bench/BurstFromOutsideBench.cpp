// A burst of buyers' messages into the real program's shown chat window, measured from outside
// as the merchant meets it: the real Shopdesk against a test platform whose demo merchant has
// the buyers as friends, logged in and with the chat window opened from the main bar through
// the X server. The platform pushes the messages evenly over one second while the bench pings
// the chat window every 5 ms (the window manager's ping, answered from the UI thread's main
// loop); it reports how many messages the program acknowledged, the longest wait for a ping
// answer and the Pss of the program's process tree afterwards. Every run starts fresh processes;
// medians per size. Arguments: runs (default 3), messages (default 1000), observed seconds
// (default 6), then buyer counts (default 50 200). Runs on an X server of its own
// (scripts/own-display.sh), from build/bin.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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
const char* const Seller = "demo@im.korvex.test";

struct Run
{
    bool ok = false;
    size_t acknowledged = 0;
    double stallMs = 0;
    double stallBeganS = 0;
    double treeMb = 0;
};

std::string BurstMessage(int index, int buyers)
{
    const std::string from = "contact" + std::to_string(index % buyers) + "@im.korvex.test";
    return "<message id='burst-" + std::to_string(index) + "' type='chat' from='" + from + "/pc' to='" + Seller +
           "'><body>burst message " + std::to_string(index) + "</body></message>";
}

size_t Acknowledged(const EndToEnd& e2e)
{
    const std::vector<std::string> received = e2e.Platform().GetXmppServer().GetReceived(Seller);
    return static_cast<size_t>(std::count_if(received.begin(), received.end(), [](const std::string& stanza) {
        return stanza.rfind("<ack id=\"burst-", 0) == 0;
    }));
}

Run MeasureOnce(int messages, int buyers, std::chrono::milliseconds observed)
{
    Run run;
    EndToEnd e2e;
    e2e.StartPlatform(EndToEnd::DefaultTimeout, {"--contacts", std::to_string(buyers)});
    ChildProcess& program = e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    if (login == 0)
        return run;
    LogInAsDemo(e2e, login);
    const EndToEnd::WindowId chat = OpenChatWindowFromMainBar(e2e);
    if (chat == 0)
        return run;
    UiPing ping(chat);
    std::thread platform([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < messages; ++index)
        {
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * index / messages));
            e2e.Platform().GetXmppServer().PushRaw(Seller, BurstMessage(index, buyers));
        }
    });
    run.stallMs = ping.LongestStallFor(observed);
    run.stallBeganS = ping.LongestStallBeganAfter();
    platform.join();
    run.acknowledged = Acknowledged(e2e);
    run.treeMb = ProcessTreeMemory::PssMegabytes(program.GetPid());
    run.ok = true;
    return run;
}
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int messages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const std::chrono::seconds observed(argc > 3 ? std::max(1, std::atoi(argv[3])) : 6);
    std::vector<int> buyerCounts;
    for (int i = 4; i < argc; ++i)
        buyerCounts.push_back(std::max(1, std::atoi(argv[i])));
    if (buyerCounts.empty())
        buyerCounts = {50, 200};
    TestFolders::SetUp(argv[0]);
    int failures = 0;
    for (const int buyers : buyerCounts)
    {
        std::vector<double> stalls;
        std::vector<double> trees;
        std::vector<double> acknowledged;
        for (int i = 0; i < runs; ++i)
        {
            const Run run = MeasureOnce(messages, buyers, observed);
            if (!run.ok)
            {
                ++failures;
                continue;
            }
            std::printf("%d messages from %d buyers, run %d: %zu acknowledged, longest UI stall %.1f ms (from %.2f s "
                        "after the burst began), process tree %.1f MB Pss\n",
                        messages, buyers, i + 1, run.acknowledged, run.stallMs, run.stallBeganS, run.treeMb);
            stalls.push_back(run.stallMs);
            trees.push_back(run.treeMb);
            acknowledged.push_back(static_cast<double>(run.acknowledged));
        }
        if (!stalls.empty())
            std::printf("%d messages from %d buyers, chat window shown, medians of %zu runs: %.0f acknowledged, "
                        "longest UI stall %.1f ms, process tree %.1f MB Pss\n",
                        messages, buyers, stalls.size(), BenchStatistics::Median(acknowledged),
                        BenchStatistics::Median(stalls), BenchStatistics::Median(trees));
    }
    TestFolders::TearDown();
    if (failures > 0)
        std::fprintf(stderr, "burst_from_outside_bench: %d runs did not reach the chat window\n", failures);
    return failures == 0 ? 0 : 1;
}
