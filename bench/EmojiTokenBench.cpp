// One buyer message of N emoji tokens ("[emo:ok]", the form in which emoji travel, with a code
// the emoji table does not know) delivered into the buyer's open conversation in the chat
// window, to the first paint of its history. Prints the median of the runs per size: the cost
// must grow with N, not with N squared. Arguments: the number of runs (default 5) and the token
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

#include "AppFolders.h"
#include "BenchStatistics.h"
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
#include "chat/ChatDialog.h"
#include "chat/ChatPanel.h"
#include "delegates/MainUi.h"

using Clock = std::chrono::steady_clock;

namespace
{
const char* const EmojiBenchSeller = "demo@im.korvex.test";
const char* const EmojiBenchBuyer = "buyer@im.korvex.test";

class EmojiBenchApp : public wxApp
{
public:
    EmojiBenchApp(int runs, std::vector<int> counts, std::string home)
        : runs_(runs), counts_(std::move(counts)), home_(std::move(home))
    {
    }

    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    int OnRun() override
    {
        DatabaseManager::Initialize(AppFolders::DataFolder(), home_);
        AppFolders::Ensure(AppFolders::MiscFolder());
        TestPlatform platform(TestDataSet::Demo());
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
    static bool LogIn(TestPlatform& platform)
    {
        if (!GuiBench::SignIn(platform))
            return false;
        UserManager::Instance()->AddUser(EmojiBenchBuyer);
        return GuiBench::LoopFor([] { return UserManager::Instance()->GetUser(EmojiBenchBuyer) != nullptr; });
    }

    static ChatDialog* Window()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* chat = dynamic_cast<ChatDialog*>(window))
                return chat;
        return nullptr;
    }

    static Message TokenMessage(int count)
    {
        wxString body;
        body.reserve(static_cast<size_t>(count) * 8);
        for (int i = 0; i < count; ++i)
            body += "[emo:ok]";
        return Message::Create(Message::Received, EmojiBenchBuyer, EmojiBenchSeller, body, wxDateTime::Now(), false);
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

    int Measure()
    {
        UiParam create(UI_CHAT_WINDOW, 8);
        MainUi::Instance()->Dispatch(&create);
        ChatDialog* chat = Window();
        if (!chat)
            return 1;
        chat->Show();
        int failures = 0;
        for (int count : counts_)
        {
            const Message message = TokenMessage(count);
            std::vector<double> times;
            for (int run = 0; run < runs_; ++run)
            {
                chat->InsertConversation(EmojiBenchBuyer, true, true);
                const auto found = chat->GetPanels().find(EmojiBenchBuyer);
                if (found == chat->GetPanels().end())
                {
                    ++failures;
                    continue;
                }
                GuiBench::LoopFor([] { return !wxTheApp->HasPendingEvents(); });
                const double elapsed = DeliverAndPaint(*found->second, message);
                if (elapsed < 0)
                    ++failures;
                else
                    times.push_back(elapsed);
                chat->RemoveConversation(EmojiBenchBuyer);
                GuiBench::LoopFor([] { return !wxTheApp->HasPendingEvents(); });
            }
            if (!times.empty())
                std::printf("one message of %d emoji tokens: delivered and painted, median %.1f ms, worst %.1f ms of "
                            "%zu runs\n",
                            count, BenchStatistics::Median(times), *std::max_element(times.begin(), times.end()),
                            times.size());
            std::fflush(stdout);
        }
        if (failures > 0)
            std::fprintf(stderr, "emoji_token_bench: %d deliveries did not paint\n", failures);
        return failures;
    }

    int runs_;
    std::vector<int> counts_;
    std::string home_;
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
