// widgetry-gallery <folder>: shows every registered control state in a window of its own,
// grabs the window from the screen and writes <folder>/<control>-<state>.png. It answers
// non-zero when a picture could not be written. It reads the screen, so it wants an X server
// of its own (scripts/own-display.sh).
#include "GalleryRegistry.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <iostream>

namespace
{
// Counts the paints of a control, so that a grab waits for the look it wants: GTK paints from
// its frame clock, and until then the screen still shows what lay there before.
class GalleryPaintCounter
{
public:
    explicit GalleryPaintCounter(wxWindow* control)
    {
        control->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    }

    // Repaints `control` and waits until the paint reached the screen, at most 5 s.
    bool Repaint(wxWindow* control)
    {
        const int before = paints;
        control->Refresh();
        wxStopWatch clock;
        while (paints == before && clock.Time() < 5000)
        {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        // One more turn of the loop copies GTK's buffer to the window.
        wxTheApp->Yield(true);
        return paints != before;
    }

private:
    int paints = 0;
};

wxBitmap GrabGalleryWindow(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap picture(size);
    wxMemoryDC target(picture);
    wxClientDC source(window);
    target.Blit(0, 0, size.GetWidth(), size.GetHeight(), &source, 0, 0);
    target.SelectObject(wxNullBitmap);
    return picture;
}

bool WriteGalleryShot(const GalleryShot& shot, const wxString& folder)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, shot.control + " " + shot.state, wxPoint(0, 0),
                              wxDefaultSize, wxBORDER_NONE);
    frame->SetClientSize(shot.size);
    wxWindow* control = shot.build(frame);
    control->SetSize(frame->GetClientSize());
    GalleryPaintCounter counter(control);
    frame->Show();
    bool painted = counter.Repaint(control);
    if (shot.prepare)
    {
        shot.prepare(control);
        painted = counter.Repaint(control) && painted;
    }
    if (!painted)
        std::cerr << "widgetry-gallery: no paint of " << shot.control.utf8_string() << "-"
                  << shot.state.utf8_string() << " within 5 s\n";
    const wxString path =
        wxFileName(folder, shot.control + "-" + shot.state + ".png").GetFullPath();
    const wxBitmap picture = shot.grab ? shot.grab(control) : GrabGalleryWindow(control);
    const bool written = picture.SaveFile(path, wxBITMAP_TYPE_PNG);
    const wxString fault = shot.probe && picture.IsOk() ? shot.probe(picture.ConvertToImage()) : wxString();
    if (!fault.empty())
        std::cerr << "widgetry-gallery: " << path.utf8_string() << ": " << fault.utf8_string() << '\n';
    // The next shot lies at the same place on the screen: this one must be gone first.
    frame->Hide();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
    if (!written)
        std::cerr << "widgetry-gallery: could not write " << path.utf8_string() << '\n';
    return written && fault.empty() && wxFileName::FileExists(path);
}

class GalleryApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    int OnRun() override
    {
        const wxString folder = argc > 1 ? argv[1] : wxString("gallery");
        if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        {
            std::cerr << "widgetry-gallery: cannot create " << folder.utf8_string() << '\n';
            return 1;
        }
        int failures = 0;
        for (const GalleryShot& shot : GalleryRegistry::Shots())
        {
            if (!WriteGalleryShot(shot, folder))
                ++failures;
        }
        std::cout << "widgetry-gallery: " << GalleryRegistry::Shots().size() - failures
                  << " pictures in " << folder.utf8_string() << '\n';
        return failures == 0 ? 0 : 1;
    }
};
}

wxIMPLEMENT_APP(GalleryApp);
