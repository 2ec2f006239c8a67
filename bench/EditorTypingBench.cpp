// editor_typing_bench [keys] [runs]: the message editor at sizes a busy merchant and a hostile
// buyer reach. Each figure is the median over `runs` fresh processes (Release build; the window
// figures need an X display):
// - fixed metrics: a character typed in the middle of a 5,000-character text mixed with images,
//   with the re-layout it causes (no display needed);
// - a real window, the same text: a key press with its repaint (goal < 1 ms);
// - a real window, one line of 200,000 characters: a typed character and a backspace in its
//   middle, each with its repaint (goal < 2 ms);
// - a real window: a paste of 10,000 emoji from the editor's own clipboard records, with the
//   paint that follows (goal < 100 ms).
// - a real window: `ReplaceWithEmoji` called for 1,000 and for 4,000 emoji one after the other,
//   each asking for the update, with the paint that follows (goal: linear, 4x the emoji in at
//   most 6x the time).
// A run is the same program with "--run <case> <keys>"; it prints "figure <name> <ms>".
#include "FreshProcessRuns.h"
#include "LayoutDc.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlData.h"
#include "MessageEditDataObject.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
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
class BenchFixedMeasurer : public TextMeasurer
{
public:
    wxSize GetTextExtent(const wxString& text) const override
    {
        return wxSize(7 * static_cast<int>(text.length()), 14);
    }
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> widths(text.length());
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = 7 * static_cast<int>(i + 1);
        return widths;
    }
    int GetLineHeight() const override { return 14; }
};

// 50 blocks of 100 characters, each followed by an image; the caret in the middle.
void FillMixedText(MessageEditCtrlData& data)
{
    for (int block = 0; block < 50; ++block)
    {
        data.InsertText(wxString('x', 100));
        auto image = std::make_shared<MessageEditCtrlBitmapItem>(MessageEditCtrlBitmapItem::RemoteKind);
        image->displaySize = wxSize(60, 40);
        data.ReplaceWithItem(image);
    }
    data.MoveCaretToStart();
    for (int i = 0; i < 2500 + 25; ++i)
        data.MoveCaretRight();
}

double Milliseconds(const wxStopWatch& clock, wxLongLong start)
{
    return (clock.TimeInMicro() - start).ToDouble() / 1000.0;
}

// The processor time this thread has used: on a loaded machine the wall clock also counts the
// time other programs held the processor.
double ThreadProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void RunFixedMetrics(int keys)
{
    BenchFixedMeasurer measurer;
    LayoutDc layout(measurer);
    MessageEditCtrlData data;
    FillMixedText(data);
    wxStopWatch clock;
    const wxLongLong start = clock.TimeInMicro();
    for (int i = 0; i < keys; ++i)
    {
        data.InsertText("y");
        data.CalculateLines(layout, 400, 2);
    }
    FreshProcessRuns::Print("fixed_metrics_key", Milliseconds(clock, start) / keys);
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// A window as the merchant has it, and the paint a change asks for, on a bitmap of its size:
// the toolkit may leave the window's own paints to its frame clock.
class EditorUnderTest
{
public:
    EditorUnderTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "typing", wxDefaultPosition, wxSize(460, 260))),
          editor(new MessageEditCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(420, 200)))
    {
        frame->Show();
        buffer = wxBitmap(editor->GetClientSize());
        dc.SelectObject(buffer);
    }
    ~EditorUnderTest()
    {
        dc.SelectObject(wxNullBitmap);
        frame->Destroy();
    }

    void Key(int code, wxEventType type)
    {
        wxKeyEvent event(type);
        event.m_uniChar = code;
        event.m_keyCode = code;
        editor->GetEventHandler()->ProcessEvent(event);
    }
    void Paint()
    {
        LayoutDc paint(dc);
        editor->Data().Draw(paint, editor->GetClientSize().x, 0, true);
    }
    // The median time of `keys` presses of `code`, each with its repaint, and the median of
    // this thread's processor time in `processor`.
    double KeyWithRepaint(int keys, int code, wxEventType type, double& processor)
    {
        wxStopWatch clock;
        std::vector<double> times;
        std::vector<double> processorTimes;
        for (int i = 0; i < keys; ++i)
        {
            const wxLongLong start = clock.TimeInMicro();
            const double processorStart = ThreadProcessorMilliseconds();
            Key(code, type);
            Paint();
            times.push_back(Milliseconds(clock, start));
            processorTimes.push_back(ThreadProcessorMilliseconds() - processorStart);
        }
        processor = Median(processorTimes);
        return Median(times);
    }

    wxFrame* frame;
    MessageEditCtrl* editor;
    wxBitmap buffer;
    wxMemoryDC dc;
};

void RunWindowTyping(int keys)
{
    EditorUnderTest window;
    FillMixedText(window.editor->Data());
    window.Paint();
    double processor = 0;
    FreshProcessRuns::Print("window_key_with_repaint", window.KeyWithRepaint(keys, 'y', wxEVT_CHAR, processor));
}

void RunLongLine(int keys)
{
    EditorUnderTest window;
    wxString line;
    const wxString pattern = wxString::FromUTF8("请问这件商品什么时候发货 when will it ship? ");
    while (line.length() < 200000)
        line += pattern;
    line.Truncate(200000);
    window.editor->AddText(line);
    window.editor->Data().MoveCaretToStart();
    for (int i = 0; i < 100000; ++i)
        window.editor->Data().MoveCaretRight();
    window.Paint();
    double processor = 0;
    FreshProcessRuns::Print("long_line_key_with_repaint", window.KeyWithRepaint(keys, 'y', wxEVT_CHAR, processor));
    FreshProcessRuns::Print("long_line_key_processor", processor);
    FreshProcessRuns::Print("long_line_backspace_with_repaint",
                            window.KeyWithRepaint(keys, WXK_BACK, wxEVT_KEY_DOWN, processor));
    FreshProcessRuns::Print("long_line_backspace_processor", processor);
}

void RunEmojiPaste(int count)
{
    EditorUnderTest window;
    auto* records = new MessageEditDataObject;
    for (int i = 0; i < count; ++i)
        records->AppendString("0101", MessageEditDataObject::EmojiRecord);
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(records);
    wxTheClipboard->Close();
    wxStopWatch clock;
    const wxLongLong start = clock.TimeInMicro();
    window.editor->Paste();
    window.Paint();
    const double pasted = Milliseconds(clock, start);
    // The toolkit would hand data it still owns to a clipboard keeper at exit, and wait for one.
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    if (window.editor->GetCharCount() != static_cast<unsigned int>(count) * 10u)
        std::cerr << "editor_typing_bench: the paste gave " << window.editor->GetCharCount() << " characters\n";
    FreshProcessRuns::Print("emoji_paste_" + std::to_string(count), pasted);
}

void RunEmojiReplacements(int count)
{
    EditorUnderTest window;
    wxStopWatch clock;
    const wxLongLong start = clock.TimeInMicro();
    for (int i = 0; i < count; ++i)
        window.editor->ReplaceWithEmoji("0101", true);
    wxTheApp->ProcessPendingEvents();
    window.Paint();
    const double replaced = Milliseconds(clock, start);
    if (window.editor->GetCharCount() != static_cast<unsigned int>(count) * 10u)
        std::cerr << "editor_typing_bench: the emoji gave " << window.editor->GetCharCount() << " characters\n";
    FreshProcessRuns::Print("emoji_replace_" + std::to_string(count), replaced);
}

int RunOneCase(const std::string& name, int keys, char* program)
{
    if (name == "fixed")
    {
        wxInitializer init;
        RunFixedMetrics(keys);
        return 0;
    }
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {program, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::cout << "editor typing, real window: no display, not measured\n";
        return 0;
    }
    // The emoji pictures are read relative to the installation folder, the program's own.
    wxSetWorkingDirectory(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    if (name == "window")
        RunWindowTyping(keys);
    else if (name == "longline")
        RunLongLine(keys);
    else if (name == "paste")
        RunEmojiPaste(keys);
    else if (name == "replace")
        RunEmojiReplacements(keys);
    // The figures are out; tearing the toolkit down could wait on the display for nothing.
    std::cout.flush();
    std::_Exit(0);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--run")
        return RunOneCase(argv[2], std::atoi(argv[3]), argv[0]);
    const int keys = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    FreshProcessRuns::Figures figures;
    const auto run = [&](const std::string& name, int size) {
        for (auto& [figure, values] : FreshProcessRuns::Collect({"--run", name, std::to_string(size)}, runs))
            figures[figure].insert(figures[figure].end(), values.begin(), values.end());
    };
    run("fixed", keys);
    run("window", keys);
    run("longline", std::max(1, keys / 10));
    run("paste", 10 * keys);
    run("replace", keys);
    run("replace", 4 * keys);
    const auto median = [&](const std::string& name) { return FreshProcessRuns::MedianOf(figures, name); };
    std::cout << "editor, medians of " << runs << " fresh processes:" << std::endl;
    std::cout << "editor: fixed metrics, a key in a 5,000-character text with its layout: "
              << median("fixed_metrics_key") << " ms" << std::endl;
    std::cout << "editor: real window, a key in a 5,000-character text with its repaint: "
              << median("window_key_with_repaint") << " ms (goal < 1 ms)" << std::endl;
    std::cout << "editor: a line of 200,000 characters, a typed character with its repaint: "
              << median("long_line_key_with_repaint") << " ms, a backspace "
              << median("long_line_backspace_with_repaint") << " ms (goal < 2 ms); this thread's processor time "
              << median("long_line_key_processor") << " ms / " << median("long_line_backspace_processor") << " ms"
              << std::endl;
    std::cout << "editor: a paste of " << 10 * keys << " emoji with its paint: "
              << median("emoji_paste_" + std::to_string(10 * keys)) << " ms (goal < 100 ms for 10,000)" << std::endl;
    const double once = median("emoji_replace_" + std::to_string(keys));
    const double fourTimes = median("emoji_replace_" + std::to_string(4 * keys));
    std::cout << "editor: ReplaceWithEmoji for " << keys << " / " << 4 * keys << " emoji with the paint: " << once
              << " ms / " << fourTimes << " ms (" << fourTimes / once << "x, goal at most 6x)" << std::endl;
    return 0;
}
