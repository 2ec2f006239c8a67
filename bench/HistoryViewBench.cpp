// history_view_bench [messages] [runs]: the chat history view at sizes a busy merchant and a
// hostile buyer reach. Every figure is the median over `runs` fresh processes (Release build;
// needs an X display), timing what a user waits for:
// - a history of `messages` messages: from the last append to the newest screen painted
//   (goal < 50 ms) with the processor time it took (a loaded machine's wall clock counts other
//   programs too), the same after a width change (goal < 50 ms), and one scroll step
//   (goal < 4 ms), and the turns of idle time that measure the older entries afterwards: the
//   longest and the median (goal < 16 ms);
// - one message of messages/100 and of messages/10 emoji, appended and painted: the larger
//   case is printed as a ratio to the smaller (goal: at most 12 times, under 100 ms), and a
//   scroll step over the larger one;
// - messages/10 and `messages` entries appended one by one and painted (goal: at most 12
//   times, under 3 s);
// - a line of 2 x messages characters: a repaint (goal < 16 ms).
// A run is the same program with "--run <case> <size>"; it prints "figure <name> <ms>".
#include "FreshProcessRuns.h"
#include "MessageHistoryWindow.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stdpaths.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <time.h>
#include <vector>

namespace
{
class BenchedHistoryWindow : public MessageHistoryWindow
{
public:
    BenchedHistoryWindow(wxWindow* parent, const wxSize& size)
        : MessageHistoryWindow(parent, wxID_ANY, wxPoint(0, 0), size)
    {
    }

    // The paint as the window does it, on a bitmap of the window's size.
    void PaintNewest()
    {
        ScrollToBottom();
        Paint();
    }
    void Paint()
    {
        wxBitmap canvas(GetClientSize());
        wxMemoryDC dc(canvas);
        dc.SetFont(GetFont());
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DoPaint(dc);
    }
    void ScrollBy(int pixels) { SetScrollY(scrollY + pixels); }
    // One turn of idle time as the event loop gives it; false when nothing was left to measure.
    bool IdleTurn()
    {
        if (UnmeasuredCount() == 0)
            return false;
        wxIdleEvent event;
        event.SetEventObject(this);
        ProcessWindowEvent(event);
        return true;
    }
    void Resize(const wxSize& size)
    {
        SetSize(size);
        // The size as the toolkit reports it, whether or not it has sent its event yet.
        wxSizeEvent event(size, GetId());
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    }
};

const wxDateTime HistoryBenchTime(14, wxDateTime::Dec, 2026, 9, 0, 0);

wxBitmap HistoryBenchPicture()
{
    wxImage image(160, 100);
    image.SetRGB(wxRect(0, 0, 160, 100), 90, 150, 200);
    return wxBitmap(image);
}

void AppendBenchMessage(MessageHistoryWindow& history, int number, const wxBitmap& picture)
{
    const long id = history.AppendItem(1 + number % 2, wxString::FromUTF8("买家 buyer"), HistoryBenchTime);
    history.FindItem(id)->SetIsMe(number % 2 == 1);
    history.AppendText(id,
                       wxString::Format(wxString::FromUTF8("第 %d 条消息：请问这件商品什么时候发货？ message %d"),
                                        number, number),
                       false);
    if (number % 5 == 0)
        history.AppendEmoji(id, "0101");
    if (number % 50 == 0)
        history.AppendBitmap(id, wxString::Format("remote-%d.png", number), picture, picture);
}

// The processor time this thread has used: on a loaded machine the wall clock also counts the
// time other programs held the processor.
double ThreadProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Milliseconds(const wxStopWatch& clock, wxLongLong start)
{
    return (clock.TimeInMicro() - start).ToDouble() / 1000.0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A loaded history: the newest screen, a width change and scroll steps.
void RunScreens(BenchedHistoryWindow& history, int messages)
{
    const wxBitmap picture = HistoryBenchPicture();
    history.ShowLoading(true);
    for (int number = 0; number < messages; ++number)
        AppendBenchMessage(history, number, picture);
    wxStopWatch clock;
    const double processorStart = ThreadProcessorMilliseconds();
    wxLongLong start = clock.TimeInMicro();
    history.HideLoading();
    history.PaintNewest();
    FreshProcessRuns::Print("newest_screen", Milliseconds(clock, start));
    FreshProcessRuns::Print("newest_screen_processor", ThreadProcessorMilliseconds() - processorStart);

    start = clock.TimeInMicro();
    history.Resize(wxSize(520, 500));
    history.PaintNewest();
    FreshProcessRuns::Print("width_change", Milliseconds(clock, start));

    std::vector<double> steps;
    for (int step = 0; step < 50; ++step)
    {
        start = clock.TimeInMicro();
        history.ScrollBy(-30);
        history.Paint();
        steps.push_back(Milliseconds(clock, start));
    }
    FreshProcessRuns::Print("scroll_step", Median(steps));

    // What idle time measures of the older entries holds the loop a turn at a time; on a loaded
    // machine a turn's wall clock also counts the time other programs held the processor.
    std::vector<double> turns;
    std::vector<double> turnsProcessor;
    for (bool more = true; more;)
    {
        start = clock.TimeInMicro();
        const double turnProcessorStart = ThreadProcessorMilliseconds();
        more = history.IdleTurn();
        if (!more)
            break;
        turns.push_back(Milliseconds(clock, start));
        turnsProcessor.push_back(ThreadProcessorMilliseconds() - turnProcessorStart);
    }
    const auto longest = [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    FreshProcessRuns::Print("idle_turn_longest", longest(turns));
    FreshProcessRuns::Print("idle_turn_longest_processor", longest(turnsProcessor));
    FreshProcessRuns::Print("idle_turn_median", Median(turns));
}

// One buyer message made of `count` emoji, appended part by part and painted.
void RunEmojiMessage(BenchedHistoryWindow& history, int count)
{
    wxStopWatch clock;
    const wxLongLong start = clock.TimeInMicro();
    const long id = history.AppendItem(1, wxString::FromUTF8("买家 buyer"), HistoryBenchTime);
    for (int i = 0; i < count; ++i)
        history.AppendEmoji(id, "0101");
    history.PaintNewest();
    FreshProcessRuns::Print("emoji_message_" + std::to_string(count), Milliseconds(clock, start));
    std::vector<double> steps;
    for (int step = 0; step < 20; ++step)
    {
        const wxLongLong stepStart = clock.TimeInMicro();
        history.ScrollBy(-30);
        history.Paint();
        steps.push_back(Milliseconds(clock, stepStart));
    }
    FreshProcessRuns::Print("emoji_message_scroll_" + std::to_string(count), Median(steps));
}

// Entries arriving one by one outside loading, then painted.
void RunEntries(BenchedHistoryWindow& history, int count)
{
    const wxBitmap picture = HistoryBenchPicture();
    wxStopWatch clock;
    const double processorStart = ThreadProcessorMilliseconds();
    const wxLongLong start = clock.TimeInMicro();
    for (int number = 0; number < count; ++number)
        AppendBenchMessage(history, number, picture);
    history.PaintNewest();
    FreshProcessRuns::Print("entries_" + std::to_string(count), Milliseconds(clock, start));
    FreshProcessRuns::Print("entries_" + std::to_string(count) + "_processor",
                            ThreadProcessorMilliseconds() - processorStart);
}

// One message of a single line of `length` characters: the first paint, then repaints.
void RunLongLine(BenchedHistoryWindow& history, int length)
{
    wxString line;
    const wxString pattern = wxString::FromUTF8("请问这件商品什么时候发货 when will it ship? ");
    while (static_cast<int>(line.length()) < length)
        line += pattern;
    line.Truncate(static_cast<size_t>(length));
    const long id = history.AppendItem(1, wxString::FromUTF8("买家 buyer"), HistoryBenchTime);
    wxStopWatch clock;
    wxLongLong start = clock.TimeInMicro();
    history.AppendText(id, line, false);
    history.PaintNewest();
    FreshProcessRuns::Print("long_line_first", Milliseconds(clock, start));
    std::vector<double> repaints;
    for (int paint = 0; paint < 20; ++paint)
    {
        start = clock.TimeInMicro();
        history.Paint();
        repaints.push_back(Milliseconds(clock, start));
    }
    FreshProcessRuns::Print("long_line_repaint", Median(repaints));
}

int RunOneCase(const std::string& name, int size, char* program)
{
    // Fonts and bitmaps need the toolkit set up by an application object.
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {program, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::cerr << "history_view_bench: no display\n";
        return 1;
    }
    wxInitAllImageHandlers();
    // Messages go to the terminal: a log window would wait for a click at exit.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The emoji pictures are read relative to the installation folder, the program's own.
    wxSetWorkingDirectory(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(640, 560));
        // A frame's only child fills it; the panel keeps the view at its own size.
        auto* panel = new wxPanel(frame);
        auto* history = new BenchedHistoryWindow(panel, wxSize(600, 500));
        frame->Show();
        if (name == "screens")
            RunScreens(*history, size);
        else if (name == "emoji")
            RunEmojiMessage(*history, size);
        else if (name == "entries")
            RunEntries(*history, size);
        else if (name == "longline")
            RunLongLine(*history, size);
        frame->Destroy();
    }
    wxEntryCleanup();
    return 0;
}

void PrintGrowth(const FreshProcessRuns::Figures& figures, const std::string& what, const std::string& small,
                 const std::string& large, const char* goal)
{
    const double smallMs = FreshProcessRuns::MedianOf(figures, small);
    const double largeMs = FreshProcessRuns::MedianOf(figures, large);
    std::cout << "history: " << what << ": " << smallMs << " ms and " << largeMs << " ms, ratio "
              << (smallMs > 0 ? largeMs / smallMs : 0) << " (goal: " << goal << ")" << std::endl;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--run")
        return RunOneCase(argv[2], std::atoi(argv[3]), argv[0]);
    const int messages = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    FreshProcessRuns::Figures figures;
    const auto run = [&](const std::string& name, int size) {
        for (auto& [figure, values] : FreshProcessRuns::Collect({"--run", name, std::to_string(size)}, runs))
            figures[figure].insert(figures[figure].end(), values.begin(), values.end());
    };
    run("screens", messages);
    run("emoji", messages / 100);
    run("emoji", messages / 10);
    run("entries", messages / 10);
    run("entries", messages);
    run("longline", 2 * messages);
    const auto median = [&](const std::string& name) { return FreshProcessRuns::MedianOf(figures, name); };
    std::cout << "history of " << messages << " messages, medians of " << runs << " fresh processes:" << std::endl;
    std::cout << "history: last append to newest screen painted: " << median("newest_screen")
              << " ms (goal < 50 ms), of which this thread's processor time " << median("newest_screen_processor")
              << " ms" << std::endl;
    std::cout << "history: width change to newest screen painted: " << median("width_change")
              << " ms (goal < 50 ms)" << std::endl;
    std::cout << "history: one scroll step painted: " << median("scroll_step") << " ms (goal < 4 ms)" << std::endl;
    std::cout << "history: idle measuring of the older entries, one turn of the loop: longest "
              << median("idle_turn_longest") << " ms (this thread's processor time "
              << median("idle_turn_longest_processor") << " ms), median " << median("idle_turn_median")
              << " ms (goal < 16 ms)" << std::endl;
    PrintGrowth(figures, "one message of " + std::to_string(messages / 100) + " and of " +
                             std::to_string(messages / 10) + " emoji appended and painted",
                "emoji_message_" + std::to_string(messages / 100), "emoji_message_" + std::to_string(messages / 10),
                "at most 12, under 100 ms");
    std::cout << "history: one scroll step over the message of " << messages / 10
              << " emoji: " << median("emoji_message_scroll_" + std::to_string(messages / 10)) << " ms" << std::endl;
    PrintGrowth(figures, std::to_string(messages / 10) + " and " + std::to_string(messages) +
                             " entries appended and painted",
                "entries_" + std::to_string(messages / 10), "entries_" + std::to_string(messages),
                "at most 12, under 3 s");
    std::cout << "history: processor time of the " << messages << " entries: "
              << median("entries_" + std::to_string(messages) + "_processor") << " ms" << std::endl;
    std::cout << "history: a line of " << 2 * messages << " characters: first paint " << median("long_line_first")
              << " ms, repaint " << median("long_line_repaint") << " ms (goal < 16 ms)" << std::endl;
    return 0;
}
