// A burst of chat messages into the chat window: the test platform sends `messages` messages
// from `buyers` buyers within about one second to a merchant with the new-message sound on.
// Prints whether every message reached its conversation, the longest stall of the UI loop
// (a 1 ms probe timer) while they arrive, and then the program's resident memory with every
// conversation open, with the resident memory of each child process (web views) beside it.
// Arguments: messages (default 1000), buyers (default 50). Runs from the program folder on an
// X server of its own (scripts/own-display.sh).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "CloseListBox.h"
#include "DatabaseManager.h"
#include "GuiBench.h"
#include "IMClient.h"
#include "TestPlatform.h"
#include "UserSettings.h"
#include "XmlStreamParser.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UiParam.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "chat/window/ChatDialog.h"
#include "delegates/MainUi.h"

using Clock = std::chrono::steady_clock;

namespace
{
std::optional<XmlElement> BurstStanza(const std::string& xml)
{
    XmlStreamParser parser;
    std::optional<XmlElement> stanza;
    parser.SetHandlers([](const XmlElement&) {}, [&](const XmlElement& element) { stanza = element; }, [] {},
                       [](const std::string&) {});
    const std::string stream =
        "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>" + xml;
    parser.Feed(stream.data(), stream.size());
    return stanza;
}

// Resident memory in kB of a process, from /proc.
long ResidentKb(const std::string& pid)
{
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

std::string ParentOf(const std::string& pid)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::string();
    std::istringstream rest(text.substr(close + 2));
    std::string state;
    std::string parent;
    rest >> state >> parent;
    return parent;
}

// Every process below this one, with its name and resident memory.
void PrintChildren()
{
    const std::string self = std::to_string(::getpid());
    std::vector<std::string> family{self};
    for (size_t at = 0; at < family.size(); ++at)
        for (const auto& entry : std::filesystem::directory_iterator("/proc"))
        {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos || ParentOf(pid) != family[at])
                continue;
            family.push_back(pid);
            std::ifstream comm("/proc/" + pid + "/comm");
            std::string name;
            std::getline(comm, name);
            std::printf("  child %s (%s): %.1f MB resident\n", pid.c_str(), name.c_str(), ResidentKb(pid) / 1024.0);
        }
    if (family.size() == 1)
        std::printf("  no child processes (no web view open)\n");
}

class BurstBenchApp : public wxApp
{
public:
    BurstBenchApp(int messages, int buyers, std::string home) : messages_(messages), buyers_(buyers), home_(home) {}

    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    int OnRun() override
    {
        // The window's attention request asks the running loop to settle first: one runs here.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        DatabaseManager::Initialize(AppFolders::DataFolder(), home_);
        AppFolders::Ensure(AppFolders::MiscFolder());
        const int failures = Measure();
        IMClient::Instance()->Stop();
        DatabaseManager::Finalize();
        return failures == 0 ? 0 : 1;
    }

private:
    // Messages the conversation rows took, over all rows: the window stays hidden, so each one
    // counts in its row's badge. Cheap to read, so the probe measures the window, not this.
    static size_t Delivered(ChatDialog& chat)
    {
        CloseListBox* rows = chat.GetNavigationPanel()->GetServedList();
        size_t delivered = 0;
        for (unsigned int row = 0; row < rows->GetCount(); ++row)
            delivered += static_cast<size_t>(std::max(0, rows->GetItemBadge(row)));
        return delivered;
    }

    int Measure()
    {
        const TestDataSet data = TestDataSet::ManyContacts(buyers_);
        TestPlatform platform(data);
        platform.WriteClientConfig(home_);
        ClientConfig::Instance()->ParseFile(home_ + "/im.cfg");
        if (!GuiBench::SignIn(platform))
        {
            std::fprintf(stderr, "incoming_burst_bench: the login failed\n");
            return 1;
        }
        MainUi* ui = MainUi::Instance();
        UiParam create({UI_CHAT_WINDOW, UI_CMD_CREATE});
        ui->Dispatch(&create);
        ChatDialog* chat = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<ChatDialog*>(window))
                chat = found;
        if (!chat)
            return 1;
        UserSettings::Instance()->SetSetting(UserSettings::isAudio, "1");
        const long before = ResidentKb(std::to_string(::getpid()));

        const std::string seller = platform.GetData().accounts.front().jid;
        std::vector<XmlElement> stanzas;
        for (int each = 0; each < messages_; ++each)
        {
            const std::string buyer = "buyer" + std::to_string(each % buyers_) + "@im.korvex.test";
            const std::optional<XmlElement> stanza =
                BurstStanza("<message id='burst-" + std::to_string(each) + "' type='chat' from='" + buyer +
                            "/pc' to='" + seller + "'><body>第" + std::to_string(each) + "条消息</body></message>");
            if (stanza)
                stanzas.push_back(*stanza);
        }

        // The probe: the longest gap between two ticks of a 1 ms timer.
        auto lastTick = Clock::now();
        double longestStall = 0;
        wxTimer probe;
        probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const auto now = Clock::now();
            longestStall = std::max(longestStall, std::chrono::duration<double, std::milli>(now - lastTick).count());
            lastTick = now;
        });
        probe.Start(1);
        const auto start = Clock::now();
        std::thread pusher([&] {
            const auto spacing = std::chrono::microseconds(1000000 / std::max(1, messages_));
            for (size_t each = 0; each < stanzas.size(); ++each)
            {
                platform.GetXmppServer().Push(seller, stanzas[each]);
                std::this_thread::sleep_until(start + spacing * static_cast<int>(each + 1));
            }
        });
        lastTick = Clock::now();
        const bool all = GuiBench::LoopFor([&] { return Delivered(*chat) >= stanzas.size(); }, std::chrono::seconds(120));
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        probe.Stop();
        pusher.join();

        std::printf("%zu messages from %d buyers: %s in %.0f ms, %u conversations\n", stanzas.size(), buyers_,
                    all ? "every one reached its conversation" : "SOME DID NOT ARRIVE", total,
                    chat->GetNavigationPanel()->GetServedList()->GetCount());
        std::printf("longest stall of the UI loop while they arrived: %.1f ms\n", longestStall);
        std::printf("resident memory with the conversations open: %.1f MB (%.1f MB before the first)\n",
                    ResidentKb(std::to_string(::getpid())) / 1024.0, before / 1024.0);
        PrintChildren();
        UiParam close({UI_CHAT_WINDOW, UI_CMD_CLOSE});
        ui->Dispatch(&close);
        return all ? 0 : 1;
    }

    int messages_;
    int buyers_;
    std::string home_;
};
}

int main(int argc, char** argv)
{
    const int messages = std::max(1, argc > 1 ? std::atoi(argv[1]) : 1000);
    const int buyers = std::max(1, argc > 2 ? std::atoi(argv[2]) : 50);
    return GuiBench::RunInPrivateHome("incoming-bench", argc, argv,
                                      [&](const std::string& home) { return new BurstBenchApp(messages, buyers, home); });
}
