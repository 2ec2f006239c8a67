// close_list_bench [rows] [ticks]: one sort tick of a conversation list plus the paint of its
// visible rows into a memory DC, as the list does once a second while a comparator is set.
// Prints the time per tick; the goal is 2 ms or less for 2,000 rows. Needs an X display.
#include "CloseListBox.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <iostream>

namespace
{
class BenchedCloseListBox : public CloseListBox
{
public:
    using CloseListBox::CloseListBox;

    void Tick()
    {
        wxTimer clock;
        wxTimerEvent tick(clock);
        HandleWindowEvent(tick);
    }

    void PaintInto(wxDC& dc) { DoPaint(dc); }
};

wxBitmap BenchSquare(int side, const wxColour& colour)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

void FillBenchList(BenchedCloseListBox& list, int rows)
{
    list.SetCloseBitmaps(BenchSquare(12, *wxRED), BenchSquare(12, *wxBLUE), BenchSquare(12, *wxGREEN));
    list.SetItemStarBitmap(0, BenchSquare(10, *wxLIGHT_GREY));
    list.SetItemStarBitmap(1, BenchSquare(10, *wxYELLOW));
    list.SetItemStateBitmap(0, BenchSquare(32, *wxBLUE));
    list.SetItemSelectedColor(wxColour(209, 240, 253));
    for (int row = 0; row < rows; ++row)
    {
        list.AddItem(wxString::Format(wxString::FromUTF8("买家 buyer number %d with a long nickname"), row), 0, nullptr);
        list.SetItemSubText(row, wxString::FromUTF8("最近一条消息"));
        list.SetItemBadge(row, row % 120);
        list.SetItemStarState(row, row % 7 == 0 ? 1 : 0);
    }
    list.SetSelection(static_cast<unsigned>(rows / 2));
}

// Starred rows first, then the ones waiting longest (the badge stands for the waiting time).
bool BenchTimeOrder(const CloseListBoxItemBase& first, const CloseListBoxItemBase& second)
{
    if (first.GetStarState() != second.GetStarState())
        return first.GetStarState() > second.GetStarState();
    return first.GetBadge() > second.GetBadge();
}
}

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 200;
    // Fonts and bitmaps need the toolkit set up by an application object.
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::cerr << "close_list_bench: no display\n";
        return 1;
    }
    wxInitAllImageHandlers();
    // Messages go to the terminal: a log window would wait for a click at exit.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The theme reads its pictures relative to the installation folder, the program's own.
    wxSetWorkingDirectory(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(280, 640));
        auto* list = new BenchedCloseListBox(frame, wxID_ANY, wxPoint(0, 0), wxSize(260, 600));
        FillBenchList(*list, rows);
        list->SetSortFunction(BenchTimeOrder);
        wxBitmap canvas(list->GetClientSize());
        wxMemoryDC dc(canvas);
        dc.SetFont(list->GetFont());

        wxLongLong sorting = 0;
        wxLongLong painting = 0;
        wxStopWatch clock;
        for (int tick = 0; tick < ticks; ++tick)
        {
            // New messages arrive between ticks, so every sort has rows to move.
            list->SetItemBadge(static_cast<unsigned>((tick * 37) % rows), (tick * 13) % 150);
            const wxLongLong start = clock.TimeInMicro();
            list->Tick();
            const wxLongLong sorted = clock.TimeInMicro();
            list->PaintInto(dc);
            sorting += sorted - start;
            painting += clock.TimeInMicro() - sorted;
        }
        const auto perTick = [ticks](wxLongLong micro) { return micro.ToDouble() / 1000.0 / ticks; };
        std::cout << "close list: " << rows << " rows, " << ticks << " ticks, "
                  << perTick(sorting + painting) << " ms per sort tick and paint (goal <= 2 ms): sort "
                  << perTick(sorting) << " ms, paint " << perTick(painting) << " ms" << std::endl;
        dc.SelectObject(wxNullBitmap);
        frame->Destroy();
    }
    wxEntryCleanup();
    return 0;
}
