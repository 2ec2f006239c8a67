// The time from opening a buyer's conversation in the chat window to the first paint of its
// panel's history that shows its newest messages (an earlier paint of the empty history is not
// what the merchant waits for), for a buyer with a long past: the sync store holds the buyer's messages and
// the test platform's history the same number. Prints the median and the worst of the runs.
// Arguments: the number of runs (default 20) and the message count (default 100000). Runs from
// the program folder (theme pictures, "keys.cfg") on an X server of its own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/panel.h>

#include "BenchStatistics.h"
#include "ChatWindowBench.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "GuiBench.h"
#include "IMClient.h"
#include "MessageHistoryWindow.h"
#include "MultiTerminalSyncDatabase.h"
#include "TestPlatform.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/window/ChatDialog.h"
#include "delegates/MainUi.h"

using Clock = std::chrono::steady_clock;

namespace
{
class OpenBenchApp : public ChatWindowBench
{
public:
    OpenBenchApp(int runs, int messages, std::string home)
        : ChatWindowBench(std::move(home)), runs_(runs), messages_(messages)
    {
    }

private:
    TestDataSet Data() const override
    {
        TestDataSet data = TestDataSet::Demo();
        data.AddConversation(Buyer, Seller, messages_, 1466000000000);
        return data;
    }

    // The buyer's past in the sync store, written before the clock runs. The buyer's record
    // says whether messages wait unread by comparing the platform's recent contacts with the
    // store: read while the store was still being filled, it said they did, and every opening
    // after the first pulled messages the store already held and drew none. The contacts are
    // read again once the past is stored, as a login on a filled store reads them.
    void AfterSignIn() override
    {
        StorePast();
        IMClient::Instance()->QueryRecentContacts();
        GuiBench::LoopFor([] {
            const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(Buyer);
            return buyer && !buyer->GetHasUnReadMsg();
        });
    }

    void StorePast()
    {
        MultiTerminalSyncDatabase store = IMClient::Instance()->GetMultiTerminalSyncDatabase();
        const wxDateTime start = wxDateTime::Now() - wxTimeSpan::Days(10);
        std::atomic<int> stored{0};
        for (int i = 0; i < messages_; ++i)
        {
            MultiTerminalSyncDatabase::StoredMessage message;
            message.id = wxString::Format("bench-%d", i);
            message.from = i % 2 == 0 ? Buyer : Seller;
            message.to = i % 2 == 0 ? Seller : Buyer;
            message.thatPerson = Buyer;
            message.content = wxString::Format("message %d about the order", i);
            message.seqId = wxString::Format("%d", i + 1);
            message.time = start + wxTimeSpan::Seconds(i);
            store.SaveMessage(message, [&stored](bool) { ++stored; });
        }
        GuiBench::LoopFor([&] { return stored.load() == messages_; });
    }

    int Measure(ChatDialog& chat) override
    {
        std::vector<double> times;
        int failures = 0;
        for (int run = 0; run < runs_; ++run)
        {
            std::atomic<bool> painted{false};
            const auto start = Clock::now();
            chat.Conversations().InsertConversation(Buyer, true, true);
            ChatPanel* const panel = chat.Conversations().PanelOf(Buyer);
            if (panel == nullptr)
            {
                ++failures;
                continue;
            }
            MessageHistoryWindow* view = panel->GetHistoryView();
            view->Bind(wxEVT_PAINT, [&painted, view](wxPaintEvent& event) {
                if (view->GetCount() > 0)
                    painted = true;
                event.Skip();
            });
            if (GuiBench::LoopFor([&painted] { return painted.load(); }))
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            else
                ++failures;
            chat.RemoveConversation(Buyer);
            GuiBench::LoopFor([] { return !wxTheApp->HasPendingEvents(); });
        }
        if (!times.empty())
            std::printf("%d stored messages: opening the conversation to its newest messages drawn, median %.1f ms, worst "
                        "%.1f ms of %zu runs\n",
                        messages_, BenchStatistics::Median(times), *std::max_element(times.begin(), times.end()),
                        times.size());
        if (failures > 0)
            std::fprintf(stderr, "conversation_open_bench: %d openings did not draw their messages\n", failures);
        return failures;
    }

    int runs_;
    int messages_;
};
}

int main(int argc, char** argv)
{
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);
    const int messages = std::max(1, argc > 2 ? std::atoi(argv[2]) : 100000);
    return GuiBench::RunInPrivateHome("conversation-bench", argc, argv,
                                      [&](const std::string& home) { return new OpenBenchApp(runs, messages, home); });
}
