// history_view_bench [messages] [steps]: a chat history of text, emoji and some images. Prints
// the append rate while loading (how a history is filled), the one measure that ends loading,
// one append outside loading, the layout and paint of the newest screen into a 600 x 500 memory
// DC through the paint routine (goal <= 50 ms), and one scroll step's paint (goal <= 8 ms);
// medians of `steps` paints, as a shared machine's load comes in spikes. Needs an X display.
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
#include <numeric>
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

    void PaintInto(wxDC& dc) { DoPaint(dc); }
    void ScrollBy(int pixels) { SetScrollY(scrollY + pixels); }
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Milliseconds(const wxStopWatch& clock, wxLongLong start)
{
    return (clock.TimeInMicro() - start).ToDouble() / 1000.0;
}

void RunHistoryBench(BenchedHistoryWindow& history, int messages, int steps)
{
    const wxBitmap picture = HistoryBenchPicture();
    wxStopWatch clock;

    history.ShowLoading(true);
    wxLongLong start = clock.TimeInMicro();
    for (int number = 0; number < messages; ++number)
        AppendBenchMessage(history, number, picture);
    const double loading = Milliseconds(clock, start);
    start = clock.TimeInMicro();
    history.HideLoading();
    const double measure = Milliseconds(clock, start);
    std::cout << "history: " << messages << " messages appended while loading in " << loading << " ms ("
              << messages / (loading / 1000.0) << " appends/s); ending the loading measures all in " << measure
              << " ms" << std::endl;

    constexpr int singleAppends = 3;
    start = clock.TimeInMicro();
    for (int number = 0; number < singleAppends; ++number)
        AppendBenchMessage(history, messages + number, picture);
    std::cout << "history: one message appended outside loading: " << Milliseconds(clock, start) / singleAppends
              << " ms" << std::endl;

    history.ScrollToBottom();
    wxBitmap canvas(history.GetClientSize());
    wxMemoryDC dc(canvas);
    dc.SetFont(history.GetFont());
    start = clock.TimeInMicro();
    history.PaintInto(dc);
    const double first = Milliseconds(clock, start);
    std::vector<double> repeats;
    for (int paint = 0; paint < steps; ++paint)
    {
        start = clock.TimeInMicro();
        history.PaintInto(dc);
        repeats.push_back(Milliseconds(clock, start));
    }
    std::cout << "history: newest screen laid out and painted (" << canvas.GetWidth() << " x " << canvas.GetHeight()
              << "): first " << first << " ms, median of " << steps << " " << Median(repeats)
              << " ms (goal <= 50 ms)" << std::endl;

    std::vector<double> scrolls;
    for (int step = 0; step < steps; ++step)
    {
        start = clock.TimeInMicro();
        history.ScrollBy(-30);
        history.PaintInto(dc);
        scrolls.push_back(Milliseconds(clock, start));
    }
    std::cout << "history: one scroll step painted: median " << Median(scrolls) << " ms, mean "
              << std::accumulate(scrolls.begin(), scrolls.end(), 0.0) / steps << " ms over " << steps
              << " steps (goal <= 8 ms)" << std::endl;
    dc.SelectObject(wxNullBitmap);
}
} // namespace

int main(int argc, char** argv)
{
    const int messages = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 50;
    // Fonts and bitmaps need the toolkit set up by an application object.
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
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
        RunHistoryBench(*history, messages, steps);
        frame->Destroy();
    }
    wxEntryCleanup();
    return 0;
}
