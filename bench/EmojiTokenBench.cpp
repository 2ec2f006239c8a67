// One buyer message of N emoji tokens ("[emo:ok]", the form in which emoji travel, with a code
// the emoji table does not know), then one of N links, delivered into the buyer's open
// conversation in the chat window, to the first paint of its history. Prints the median of the
// runs per size and kind: the cost must grow with N, not with N squared. Arguments: the number of runs (default 5) and the token
// counts (default 1000 4000 10000). Runs from the program folder (theme pictures, "keys.cfg")
// on an X server of its own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>

#include "BenchStatistics.h"
#include "ChatWindowBench.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "GuiBench.h"
#include "IMClient.h"
#include "Message.h"
#include "MessageHistoryWindow.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/window/ChatDialog.h"
#include "delegates/MainUi.h"

using Clock = std::chrono::steady_clock;

namespace
{
class EmojiBenchApp : public ChatWindowBench
{
public:
    EmojiBenchApp(int runs, std::vector<int> counts, std::string home)
        : ChatWindowBench(std::move(home)), runs_(runs), counts_(std::move(counts))
    {
    }

private:
    struct Kind
    {
        const char* name;
        const char* token;
    };

    static Message RepeatedMessage(const Kind& kind, int count)
    {
        const wxString token = kind.token;
        wxString body;
        body.reserve(static_cast<size_t>(count) * token.length());
        for (int i = 0; i < count; ++i)
            body += token;
        return Message::Create(Message::Received, Buyer, Seller, body, wxDateTime::Now(), false);
    }

    // From the delivery to the first paint after it; negative when it never painted.
    static double DeliverAndPaint(ChatPanel& panel, const Message& message)
    {
        std::atomic<bool> painted{false};
        MessageHistoryWindow* view = panel.GetHistoryView();
        const auto onPaint = [&painted](wxPaintEvent& event) {
            painted = true;
            event.Skip();
        };
        const auto start = Clock::now();
        view->Bind(wxEVT_PAINT, onPaint);
        panel.DeliverMessage(message);
        view->Refresh();
        const bool done = GuiBench::LoopFor([&painted] { return painted.load(); }, std::chrono::seconds(600));
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        view->Unbind(wxEVT_PAINT, onPaint);
        return done ? elapsed : -1;
    }

    int Measure(ChatDialog& chat) override
    {
        const Kind kinds[] = {{"emoji tokens", "[emo:ok]"}, {"links", "http://shop.example/p "}};
        int failures = 0;
        for (const Kind& kind : kinds)
            for (int count : counts_)
                failures += MeasureMessage(chat, RepeatedMessage(kind, count), count, kind.name);
        if (failures > 0)
            std::fprintf(stderr, "emoji_token_bench: %d deliveries did not paint\n", failures);
        return failures;
    }

    int MeasureMessage(ChatDialog& chat, const Message& message, int count, const char* kindName)
    {
        int failures = 0;
        std::vector<double> times;
        for (int run = 0; run < runs_; ++run)
        {
            chat.Conversations().InsertConversation(Buyer, true, true);
            ChatPanel* const panel = chat.Conversations().PanelOf(Buyer);
            if (panel == nullptr)
            {
                ++failures;
                continue;
            }
            GuiBench::LoopFor([] { return !wxTheApp->HasPendingEvents(); });
            const double elapsed = DeliverAndPaint(*panel, message);
            if (elapsed < 0)
                ++failures;
            else
                times.push_back(elapsed);
            chat.RemoveConversation(Buyer);
            GuiBench::LoopFor([] { return !wxTheApp->HasPendingEvents(); });
        }
        if (!times.empty())
            std::printf("one message of %d %s: delivered and painted, median %.1f ms, worst %.1f ms of %zu runs\n",
                        count, kindName, BenchStatistics::Median(times), *std::max_element(times.begin(), times.end()),
                        times.size());
        std::fflush(stdout);
        return failures;
    }

    int runs_;
    std::vector<int> counts_;
};
}

int main(int argc, char** argv)
{
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty())
        counts = {1000, 4000, 10000};
    return GuiBench::RunInPrivateHome("emoji-token-bench", argc, argv, [&](const std::string& home) {
        return new EmojiBenchApp(runs, counts, home);
    });
}
