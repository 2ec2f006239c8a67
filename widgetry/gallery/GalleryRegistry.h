#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxWindow;

// One picture of the gallery: a control in one state, written to <control>-<state>.png.
struct GalleryShot
{
    wxString control;
    wxString state;
    // The client size of the window the control is shown in.
    wxSize size;
    // Builds the control as a child of `parent`, filling it.
    std::function<wxWindow*(wxWindow* parent)> build;
    // Optional: puts the shown control into its state (hover, scrolled...) before the grab.
    std::function<void(wxWindow* control)> prepare;
    // Optional: takes the picture instead of the control's client area (a screen grab for
    // what only the compositor draws).
    std::function<wxBitmap(wxWindow* control)> grab = nullptr;
    // Optional: looks at a few pixels of the picture taken and answers what is wrong with it,
    // or nothing; a shot that shows something else than its control fails the run.
    std::function<wxString(const wxImage& picture)> probe = nullptr;
};

// Every shot registers itself at start-up from the file of its control (see GalleryShotRegistration).
class GalleryRegistry
{
public:
    static void Add(const GalleryShot& shot);
    static const std::vector<GalleryShot>& Shots();
};

// Declared once per shot at namespace scope in a control's gallery file:
//   const GalleryShotRegistration scrolledViewNormal({"scrolledview", "normal", ...});
// Give each registration a name of its own: gallery files are compiled together in batches.
struct GalleryShotRegistration
{
    explicit GalleryShotRegistration(const GalleryShot& shot) { GalleryRegistry::Add(shot); }
};
