// The chat window's "最近" page: switching to it with its rows painted, for recent buyers whose
// last messages are short and again when they are 100 KB long. What a buyer writes must not
// change what the page costs. Prints the median switch of each and their ratio.
// Arguments: the number of switches measured (default 20) and of buyers (default 5). Runs from
// the program folder (theme pictures) on an X server of its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "BenchStatistics.h"
#include "GuiBench.h"
#include "Message.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "VHeightListBox.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "chat/window/ChatDialog.h"

using Clock = std::chrono::steady_clock;

namespace
{
const char* const RecentBenchSeller = "demo@im.korvex.test";
constexpr size_t RecentBenchLongMessage = 100 * 1024;

class RecentBenchApp : public wxApp
{
public:
    RecentBenchApp(int switches, int buyers) : switches_(switches), buyers_(buyers) {}

    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    int OnRun() override
    {
        auto own = std::make_shared<UserInfo>(RecentBenchSeller);
        own->SetIdType(2);
        UserManager::Instance()->SetUser(own->GetUserJid(), own);
        UserManager::Instance()->SetCurrentUser(own);
        auto* window = new ChatDialog(nullptr);
        window->SetSize(0, 0, 1024, 600);
        window->Show();
        ChatNavigationPanel* navigation = window->GetNavigationPanel();

        LastMessages(*navigation, wxString::FromUTF8("这件有M码吗？"));
        const double shortMs = MedianSwitch(*navigation);
        LastMessages(*navigation, wxString::FromUTF8("长") + wxString('x', RecentBenchLongMessage));
        const double longMs = MedianSwitch(*navigation);
        std::printf("%d recent buyers, switching to the recent page with its paint (median of %d): short last "
                    "messages %.2f ms, 100 KB last messages %.2f ms (%.2fx)\n",
                    buyers_, switches_, shortMs, longMs, shortMs > 0 ? longMs / shortMs : 0.0);
        window->Destroy();
        return 0;
    }

private:
    // Every buyer's newest message, as the navigation column takes an arriving one.
    void LastMessages(ChatNavigationPanel& navigation, const wxString& text)
    {
        for (int buyer = 0; buyer < buyers_; ++buyer)
        {
            const wxString jid = wxString::Format("buyer%d@im.korvex.test", buyer);
            if (!UserManager::Instance()->GetUser(jid))
            {
                auto user = std::make_shared<UserInfo>(jid);
                user->SetNickName(wxString::Format(wxString::FromUTF8("买家%d"), buyer));
                user->SetIdType(1);
                UserManager::Instance()->SetUser(jid, user);
            }
            navigation.UpdateRecentContact(
                jid, Message::Create(Message::Received, jid, RecentBenchSeller, text, wxDateTime::Now(), false));
        }
        GuiBench::LoopFor([] { return !wxTheApp->Pending(); });
    }

    // Times the list's paints as the toolkit delivers them: a repaint is drawn on the toolkit's
    // next frame, not by `wxWindow::Update`, so the wait for that frame is left out.
    class PaintTimer
    {
    public:
        explicit PaintTimer(wxWindow& window) : window_(window)
        {
            window_.Bind(wxEVT_PAINT, &PaintTimer::OnPaint, this);
        }
        ~PaintTimer() { window_.Unbind(wxEVT_PAINT, &PaintTimer::OnPaint, this); }

        // Asks for a paint and runs the UI loop until it was drawn; the time it took to draw.
        double Repaint()
        {
            const int before = paints_;
            window_.Refresh();
            GuiBench::LoopFor([&] { return paints_ != before; });
            return lastMs_;
        }

    private:
        // Runs the window's own paint inside this handler to time it.
        void OnPaint(wxPaintEvent& event)
        {
            if (inside_)
            {
                event.Skip();
                return;
            }
            inside_ = true;
            const auto start = Clock::now();
            window_.GetEventHandler()->ProcessEventLocally(event);
            lastMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            inside_ = false;
            ++paints_;
        }

        wxWindow& window_;
        bool inside_ = false;
        int paints_ = 0;
        double lastMs_ = 0;
    };

    // The switch's own work and the recent list's first paint after it.
    double MedianSwitch(ChatNavigationPanel& navigation)
    {
        PaintTimer paint(*navigation.GetRecentList());
        std::vector<double> times;
        for (int run = 0; run < switches_; ++run)
        {
            navigation.SelectNavButton(0);
            navigation.ShowPage(0);
            GuiBench::LoopFor([] { return !wxTheApp->Pending(); });
            const auto start = Clock::now();
            navigation.SelectNavButton(1);
            navigation.ShowPage(1);
            const double switchMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            times.push_back(switchMs + paint.Repaint());
        }
        return BenchStatistics::Median(times);
    }

    int switches_;
    int buyers_;
};
}

int main(int argc, char** argv)
{
    const int switches = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);
    const int buyers = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    return GuiBench::RunInPrivateHome("recent-page-bench", argc, argv,
                                      [&](const std::string&) { return new RecentBenchApp(switches, buyers); });
}
