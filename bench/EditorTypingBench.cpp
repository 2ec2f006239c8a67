// editor_typing_bench [keys]: single-character inserts in the middle of a 5,000-character text
// mixed with images, each followed by the re-layout a change does. Prints the time per key; the
// goal is 1 ms or less. The first figure measures with fixed metrics (no display needed); when a
// display is there, a second one types into a real editor window with the toolkit's fonts, and
// the time of the paint that follows every key is given beside it.
#include "LayoutDc.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlData.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <iostream>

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

double FixedMetricsMsPerKey(int keys)
{
    BenchFixedMeasurer measurer;
    LayoutDc layout(measurer);
    MessageEditCtrlData data;
    FillMixedText(data);
    wxStopWatch watch;
    for (int i = 0; i < keys; ++i)
    {
        data.InsertText("y");
        data.CalculateLines(layout, 400, 2);
    }
    return watch.TimeInMicro().ToDouble() / keys / 1000.0;
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

struct WindowCost
{
    double keyMs = 0;
    double paintMs = 0;
};

// A typed character as the window gets it (insertion and re-layout), then the paint it asks for.
WindowCost RealWindowCostPerKey(int keys)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "typing", wxDefaultPosition, wxSize(460, 260));
    auto* editor = new MessageEditCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(420, 200));
    frame->Show();
    FillMixedText(editor->Data());
    // The paint as the window does it, on a bitmap of the window's size: the toolkit may
    // leave the window's own paints to its frame clock.
    const wxSize client = editor->GetClientSize();
    wxBitmap buffer(client);
    wxMemoryDC dc(buffer);
    LayoutDc paint(dc);
    wxStopWatch keyWatch;
    wxStopWatch paintWatch;
    keyWatch.Pause();
    paintWatch.Pause();
    for (int i = 0; i < keys; ++i)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = 'y';
        event.m_keyCode = 'y';
        keyWatch.Resume();
        editor->GetEventHandler()->ProcessEvent(event);
        keyWatch.Pause();
        paintWatch.Resume();
        editor->Data().Draw(paint, client.x, 0, true);
        paintWatch.Pause();
    }
    WindowCost cost;
    cost.keyMs = keyWatch.TimeInMicro().ToDouble() / keys / 1000.0;
    cost.paintMs = paintWatch.TimeInMicro().ToDouble() / keys / 1000.0;
    frame->Destroy();
    return cost;
}
} // namespace

int main(int argc, char** argv)
{
    const int keys = argc > 1 ? std::atoi(argv[1]) : 1000;
    {
        wxInitializer init;
        std::cout << "editor typing, fixed metrics: " << keys << " keys, " << FixedMetricsMsPerKey(keys)
                  << " ms per key (goal 1 ms)\n";
    }
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::cout << "editor typing, real window: no display, not measured\n";
        return 0;
    }
    const WindowCost cost = RealWindowCostPerKey(keys);
    std::cout << "editor typing, real window: " << keys << " keys, " << cost.keyMs
              << " ms per key (goal 1 ms), then " << cost.paintMs << " ms per paint\n";
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
