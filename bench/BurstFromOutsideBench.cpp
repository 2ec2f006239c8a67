// A burst of buyers' messages into the real program's shown chat window, measured from outside
// as the merchant meets it, in the merchant's session (MerchantSession): the real Shopdesk
// against a test platform whose demo merchant has the buyers as friends, logged in and with the
// chat window opened from the main bar. The platform pushes the messages evenly over one second
// while the bench pings the chat window every 5 ms (the window manager's ping, answered from
// the UI thread's main loop). Afterwards it counts the messages the window holds to draw, as the
// window's state probe reports them: each once, in its own buyer's conversation history, which
// the window draws when that conversation is on screen (the unread ones the badges on the rows
// count are printed beside); then how many the program acknowledged (stored), the longest wait
// for a ping answer and the Pss of the program's process tree. Every run starts fresh processes;
// medians per size. Arguments: runs (default 3), messages (default 1000), observed seconds
// (default 6), then buyer counts (default 50 200). Runs on an X server of its own
// (scripts/own-display.sh), from build/bin.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BenchStatistics.h"
#include "ChatProbe.h"
#include "EndToEnd.h"
#include "MerchantSession.h"
#include "ProcessTreeMemory.h"
#include "TestFolders.h"
#include "UiPing.h"
#include "WaitUntil.h"

namespace
{
const char* const Seller = "demo@im.korvex.test";
// How long the window may take after the observed seconds to show the last messages.
const auto ShowTimeout = std::chrono::seconds(60);

struct Run
{
    bool ok = false;
    size_t inHistories = 0;
    size_t onBadges = 0;
    size_t acknowledged = 0;
    double stallMs = 0;
    double stallBeganS = 0;
    double treeMb = 0;
};

std::string Buyer(int index, int buyers)
{
    return "contact" + std::to_string(index % buyers) + "@im.korvex.test";
}

std::string BurstMessage(int index, int buyers)
{
    const std::string from = Buyer(index, buyers);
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

// The burst's messages each buyer's conversation history shows, once each and in its own buyer's.
size_t InHistories(const ChatProbeState& state, int buyers)
{
    std::set<std::string> shown;
    for (const ChatProbeState::Conversation& conversation : state.conversations)
        for (const std::string& uid : conversation.history)
            if (uid.rfind("burst-", 0) == 0 && Buyer(std::stoi(uid.substr(6)), buyers) == conversation.jid)
                shown.insert(uid);
    return shown.size();
}

size_t OnBadges(const ChatProbeState& state)
{
    size_t counted = 0;
    for (const ChatProbeState::Row& row : state.rows)
        counted += static_cast<size_t>(std::max(0, row.badge));
    return counted;
}

// Reads the window until its conversations hold every message of the burst, or the time-out.
void CountShown(ChatProbe& probe, int messages, int buyers, Run& run)
{
    WaitUntil([&] {
        const ChatProbeState state = probe.Read();
        run.inHistories = InHistories(state, buyers);
        run.onBadges = OnBadges(state);
        return run.inHistories >= static_cast<size_t>(messages);
    }, ShowTimeout);
}

Run MeasureOnce(int messages, int buyers, std::chrono::milliseconds observed)
{
    Run run;
    MerchantSession session;
    EndToEnd& e2e = session.Case();
    ChatProbe probe(e2e.CaseFolder() + "/probe.json");
    const EndToEnd::WindowId chat = session.OpenChatWindow(buyers, e2e.CaseFolder() + "/probe.json");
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
    CountShown(probe, messages, buyers, run);
    run.acknowledged = Acknowledged(e2e);
    run.treeMb = ProcessTreeMemory::PssMegabytes(session.ProgramPid());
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
        std::vector<double> inConversations;
        for (int i = 0; i < runs; ++i)
        {
            const Run run = MeasureOnce(messages, buyers, observed);
            if (!run.ok)
            {
                ++failures;
                continue;
            }
            std::printf("%d messages from %d buyers, run %d: %zu in their conversations (%zu unread on the rows' "
                        "badges), %zu acknowledged, longest UI stall %.1f ms (from %.2f s after the burst began), "
                        "process tree %.1f MB Pss\n",
                        messages, buyers, i + 1, run.inHistories, run.onBadges, run.acknowledged, run.stallMs,
                        run.stallBeganS, run.treeMb);
            stalls.push_back(run.stallMs);
            trees.push_back(run.treeMb);
            acknowledged.push_back(static_cast<double>(run.acknowledged));
            inConversations.push_back(static_cast<double>(run.inHistories));
        }
        if (!stalls.empty())
            std::printf("%d messages from %d buyers, chat window shown, medians of %zu runs: %.0f in their "
                        "conversations, %.0f acknowledged, longest UI stall %.1f ms, process tree %.1f MB Pss\n",
                        messages, buyers, stalls.size(), BenchStatistics::Median(inConversations),
                        BenchStatistics::Median(acknowledged),
                        BenchStatistics::Median(stalls), BenchStatistics::Median(trees));
    }
    TestFolders::TearDown();
    if (failures > 0)
        std::fprintf(stderr, "burst_from_outside_bench: %d runs did not reach the chat window\n", failures);
    return failures == 0 ? 0 : 1;
}
