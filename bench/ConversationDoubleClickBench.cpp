// The wait of a merchant who double-clicks a buyer in the chat window of a program that has just
// started, until that buyer's newest messages are drawn, measured from outside in the merchant's
// session (MerchantSession): the real Shopdesk against the test platform's demo merchant, whose
// buyers have a few hundred messages of history on the platform and none in the fresh store.
// The double click is the real pointer's (XTest), on the buyer's row of the recent list, where
// the window opens; a later opening, another buyer's row of the friends list in the same
// process, is timed beside it. "Drawn" is read from the X server's pixels: the conversation's
// history area shows something new with the line under the newest messages fetched ("以上为历史
// 记录"), which the panel adds together with them. Beside each wait, the UI thread's time on a
// processor and in the run queue over it tells the program's work from the machine's load.
// Every run starts fresh processes; medians of the runs. Arguments: runs (default 5). Runs on
// an X server of its own (scripts/own-display.sh), from build/bin.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BenchStatistics.h"
#include "EndToEnd.h"
#include "MerchantSession.h"
#include "OutsidePointer.h"
#include "ScreenStrip.h"
#include "TestFolders.h"
#include "UiThreadTimes.h"
#include "WaitUntil.h"

namespace
{
using Clock = std::chrono::steady_clock;

const auto DrawTimeout = std::chrono::seconds(30);

// The chat window's layout at its first size: from the navigation column's top, the friends
// page's button and the rows of the lists; from the window's top left, the conversation's
// history, below the title row and above the toolbar's border.
const int FriendsButtonX = 21;
const int FriendsButtonY = 161;
const int RowX = 150;
const int RecentRowY = 30;
const int FriendRowY = 43;
const int RowsLeft = 60;
const int RowsWidth = 160;
const int RowsHeight = 120;
const int HistoryLeft = 272;
const int HistoryTop = 76;
const int HistoryWidth = 450;
const int HistoryHeight = 285;

struct Opening
{
    double ms = 0;
    // The UI thread from the double click to the messages drawn.
    UiThreadTimes ui;
};

struct Run
{
    bool ok = false;
    Opening first;
    Opening later;
};

double MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string Title(EndToEnd& e2e, EndToEnd::WindowId window)
{
    try
    {
        return e2e.RunTool("xdotool", {"getwindowname", std::to_string(window)});
    }
    catch (const std::exception&)
    {
        return std::string();
    }
}

// Double-clicks a row and answers the time to the newest messages drawn.
std::optional<Opening> OpenRow(pid_t program, OutsidePointer& pointer, const ScreenStrip& history, int x, int y)
{
    const ScreenStrip::Pixels before = history.Read();
    const UiThreadTimes uiBefore = UiThreadTimes::Of(program);
    const Clock::time_point clicked = pointer.DoubleClick(x, y);
    Clock::time_point drawn;
    const bool shown = history.WaitFor(
        [&](const ScreenStrip::Pixels& now) { return now != before && history.HoldsRule(now); }, DrawTimeout, drawn);
    if (!shown)
        return std::nullopt;
    return Opening{MillisecondsBetween(clicked, drawn), UiThreadTimes::Of(program).Since(uiBefore)};
}

// Waits for the list's rows to show names other than before.
bool WaitForRows(const ScreenStrip& rows, const ScreenStrip::Pixels& before)
{
    Clock::time_point shown;
    return rows.WaitFor([&](const ScreenStrip::Pixels& now) { return now != before && ScreenStrip::HoldsText(now); },
                        DrawTimeout, shown);
}

Run Failed(const char* step)
{
    std::fprintf(stderr, "no %s\n", step);
    return Run();
}

Run MeasureOnce()
{
    MerchantSession session;
    const EndToEnd::WindowId chat = session.OpenChatWindow(0);
    if (chat == 0)
        return Failed("chat window");
    std::optional<int> top;
    if (!WaitUntil([&] { return (top = session.NavigationTop()).has_value(); }, DrawTimeout))
        return Failed("navigation column");
    const EndToEnd::Geometry g = session.ChatArea();
    OutsidePointer pointer;
    const ScreenStrip rows(g.x + RowsLeft, g.y + *top, RowsWidth, RowsHeight);
    const ScreenStrip history(g.x + HistoryLeft, g.y + HistoryTop, HistoryWidth, HistoryHeight);
    const std::string titleBefore = Title(session.Case(), chat);
    if (!WaitForRows(rows, ScreenStrip::Pixels()))
        return Failed("recent rows");
    const auto first = OpenRow(session.ProgramPid(), pointer, history, g.x + RowX, g.y + *top + RecentRowY);
    const std::string titleFirst = Title(session.Case(), chat);
    if (!first)
        return Failed("first conversation drawn");
    const ScreenStrip::Pixels conversations = rows.Read();
    pointer.Click(g.x + FriendsButtonX, g.y + *top + FriendsButtonY);
    if (!WaitForRows(rows, conversations))
        return Failed("friends rows");
    const auto later = OpenRow(session.ProgramPid(), pointer, history, g.x + RowX, g.y + *top + FriendRowY);
    const std::string titleLater = Title(session.Case(), chat);
    // Each opening shows its own buyer, named in the window's title.
    if (!later)
        return Failed("later conversation drawn");
    if (titleFirst == titleBefore || titleLater == titleFirst)
    {
        std::fprintf(stderr, "an opening did not show its buyer: titles \"%s\", \"%s\", \"%s\"\n", titleBefore.c_str(),
                     titleFirst.c_str(), titleLater.c_str());
        return Run();
    }
    return Run{true, *first, *later};
}
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TestFolders::SetUp(argv[0]);
    int failures = 0;
    std::vector<double> firsts;
    std::vector<double> laters;
    for (int i = 0; i < runs; ++i)
    {
        const Run run = MeasureOnce();
        if (!run.ok)
        {
            ++failures;
            continue;
        }
        std::printf("run %d: double click to the newest messages drawn, first conversation %.1f ms (UI thread %.1f ms "
                    "on a processor, %.1f ms waiting for one), a later one %.1f ms (%.1f, %.1f ms)\n",
                    i + 1, run.first.ms, run.first.ui.runningMs, run.first.ui.waitingMs, run.later.ms,
                    run.later.ui.runningMs, run.later.ui.waitingMs);
        firsts.push_back(run.first.ms);
        laters.push_back(run.later.ms);
    }
    if (!firsts.empty())
        std::printf("double click to the newest messages drawn, medians of %zu fresh processes: first conversation "
                    "%.1f ms (worst %.1f), a later one %.1f ms (worst %.1f)\n",
                    firsts.size(), BenchStatistics::Median(firsts), *std::max_element(firsts.begin(), firsts.end()),
                    BenchStatistics::Median(laters), *std::max_element(laters.begin(), laters.end()));
    TestFolders::TearDown();
    if (failures > 0)
        std::fprintf(stderr, "conversation_double_click_bench: %d runs did not draw both conversations\n", failures);
    return failures == 0 ? 0 : 1;
}
