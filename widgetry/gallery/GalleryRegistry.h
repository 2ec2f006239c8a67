#pragma once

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
