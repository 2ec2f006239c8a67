#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include <vector>

// A window showing pictures in a grid, each with its id or name below it, so a person can look
// at the generated art in one place.
class ArtContactSheet : public wxWindow
{
public:
    struct Entry
    {
        wxString label;
        std::vector<wxBitmap> pictures;  // shown side by side (states, frames, sizes)
    };

    ArtContactSheet(wxWindow* parent, const std::vector<Entry>& entries, const wxSize& cell);

    // The generated art lives below the installation folder, where the gallery program lies.
    static wxString InstallationFolder();
    // Builds the theme and emoji providers there, leaving the working folder as it was.
    static void LoadArtFromInstallationFolder();

private:
    void OnPaint(wxPaintEvent& event);
    void DrawEntry(wxDC& dc, const Entry& entry, const wxRect& cell) const;

    std::vector<Entry> m_entries;
    wxSize m_cell;
};
