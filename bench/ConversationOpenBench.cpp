// The time from opening a buyer's conversation in the chat window to the first paint of its
// panel's history, for a buyer with a long past: the sync store holds the buyer's messages and
// the test platform's history the same number. Prints the median and the worst of the runs.
// Arguments: the number of runs (default 20) and the message count (default 100000). Runs from
// the program folder (theme pictures, "keys.cfg") on an X server of its own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/panel.h>

#include "AppFolders.h"
#include "BenchStatistics.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "GuiBench.h"
#include "IMClient.h"
#include "MessageHistoryWindow.h"
#include "MultiTerminalSyncDatabase.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "chat/ChatDialog.h"
#include "chat/ChatPanel.h"
#include "delegates/MainUi.h"

using Clock = std::chrono::steady_clock;

namespace
{
const char* const OpenBenchSeller = "demo@im.korvex.test";
const char* const OpenBenchBuyer = "buyer@im.korvex.test";

class OpenBenchApp : public wxApp
{
public:
    OpenBenchApp(int runs, int messages, std::string home) : runs_(runs), messages_(messages), home_(std::move(home)) {}

    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    int OnRun() override
    {
        DatabaseManager::Initialize(AppFolders::DataFolder(), home_);
        AppFolders::Ensure(AppFolders::MiscFolder());
        TestDataSet data = TestDataSet::Demo();
        data.AddConversation(OpenBenchBuyer, OpenBenchSeller, messages_, 1466000000000);
        TestPlatform platform(data);
        platform.WriteClientConfig(home_);
        ClientConfig::Instance()->ParseFile(home_ + "/im.cfg");
        const int failures = LogIn(platform) ? Measure() : 1;
        UiParam close(UI_CHAT_WINDOW, 9);
        MainUi::Instance()->Dispatch(&close);
        IMClient::Instance()->Stop();
        DatabaseManager::Finalize();
        return failures == 0 ? 0 : 1;
    }

private:
    bool LogIn(TestPlatform& platform)
    {
        if (!GuiBench::SignIn(platform))
            return false;
        StoreHistory();
        UserManager::Instance()->AddUser(OpenBenchBuyer);
        return GuiBench::LoopFor([] { return UserManager::Instance()->GetUser(OpenBenchBuyer) != nullptr; });
    }

    // The buyer's past in the sync store, written before the clock runs.
    void StoreHistory()
    {
        MultiTerminalSyncDatabase store = IMClient::Instance()->GetMultiTerminalSyncDatabase();
        const wxDateTime start = wxDateTime::Now() - wxTimeSpan::Days(10);
        std::atomic<int> stored{0};
        for (int i = 0; i < messages_; ++i)
        {
            MultiTerminalSyncDatabase::StoredMessage message;
            message.id = wxString::Format("bench-%d", i);
            message.from = i % 2 == 0 ? OpenBenchBuyer : OpenBenchSeller;
            message.to = i % 2 == 0 ? OpenBenchSeller : OpenBenchBuyer;
            message.thatPerson = OpenBenchBuyer;
            message.content = wxString::Format("message %d about the order", i);
            message.seqId = wxString::Format("%d", i + 1);
            message.time = start + wxTimeSpan::Seconds(i);
            store.SaveMessage(message, [&stored](bool) { ++stored; });
        }
        GuiBench::LoopFor([&] { return stored.load() == messages_; });
    }

    static ChatDialog* Window()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* chat = dynamic_cast<ChatDialog*>(window))
                return chat;
        return nullptr;
    }

    int Measure()
    {
        UiParam create(UI_CHAT_WINDOW, 8);
        MainUi::Instance()->Dispatch(&create);
        ChatDialog* chat = Window();
        if (!chat)
            return 1;
        chat->Show();
        std::vector<double> times;
        int failures = 0;
        for (int run = 0; run < runs_; ++run)
        {
            std::atomic<bool> painted{false};
            const auto start = Clock::now();
            chat->InsertConversation(OpenBenchBuyer, true, true);
            const auto found = chat->GetPanels().find(OpenBenchBuyer);
            if (found == chat->GetPanels().end())
            {
                ++failures;
                continue;
            }
            found->second->GetHistoryView()->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
                painted = true;
                event.Skip();
            });
            if (GuiBench::LoopFor([&painted] { return painted.load(); }))
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            else
                ++failures;
            chat->RemoveConversation(OpenBenchBuyer);
            GuiBench::LoopFor([] { return !wxTheApp->HasPendingEvents(); });
        }
        if (!times.empty())
            std::printf("%d stored messages: opening the conversation to its first paint, median %.1f ms, worst "
                        "%.1f ms of %zu runs\n",
                        messages_, BenchStatistics::Median(times), *std::max_element(times.begin(), times.end()),
                        times.size());
        if (failures > 0)
            std::fprintf(stderr, "conversation_open_bench: %d openings did not paint\n", failures);
        return failures;
    }

    int runs_;
    int messages_;
    std::string home_;
};
}

int main(int argc, char** argv)
{
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);
    const int messages = std::max(1, argc > 2 ? std::atoi(argv[2]) : 100000);
    return GuiBench::RunInPrivateHome("conversation-bench", argc, argv,
                                      [&](const std::string& home) { return new OpenBenchApp(runs, messages, home); });
}
