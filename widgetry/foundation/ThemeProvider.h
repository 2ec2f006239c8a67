#pragma once

#include "ThemeAnimation.h"
#include "ThemeBitmap.h"
#include "ThemeColour.h"
#include "ThemeFont.h"

#include <wx/animate.h>
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/font.h>

#include <functional>
#include <vector>

enum class ThemeBitmapRule;

struct ThemeProviderTables;

// The one place where the look is defined: colours, fonts, bitmaps and animations by name
// (their keys are small integers). Built on the first Instance() call, on the GUI thread, after
// the image handlers are registered and with the installation folder as the working folder:
// bitmap paths are relative to it. A bitmap is read when it is first asked for, on the GUI
// thread, and kept.
class ThemeProvider
{
public:
    static ThemeProvider* Instance();
    ~ThemeProvider();

    ThemeProvider(const ThemeProvider&) = delete;
    ThemeProvider& operator=(const ThemeProvider&) = delete;

    wxColour GetColor(ThemeColour colour) const;
    wxFont GetFont(ThemeFont font) const;
    wxBitmap GetBitmap(ThemeBitmap bitmap) const;
    // The picture for a window drawn at `scale` device pixels per unit: at 2 and more the one
    // made at twice the pixels, which then measures as the single one in the window's units
    // (its logical size); else GetBitmap's. Sizes and positions stay GetBitmap's business.
    wxBitmap GetBitmapForScale(ThemeBitmap bitmap, double scale) const;
    // The same for a picture GetBitmap gave out (or a copy of it), so that a control holding
    // it can draw it sharp on its device context; any other bitmap comes back as it is.
    wxBitmap GetBitmapForScale(const wxBitmap& single, double scale) const;
    // A greyed copy of a picture GetBitmap gave out, made once and kept with its doubled
    // picture greyed alike, which GetBitmapForScale then gives for it; any other bitmap is
    // greyed alone, each time.
    wxBitmap GetDisabledBitmap(const wxBitmap& single) const;
    // The same for a copy resized to `size` (high quality); the doubled one gets twice the size.
    wxBitmap GetResizedBitmap(const wxBitmap& single, const wxSize& size) const;
    // Both sizes, for the toolkit's own controls, which choose by their window's scale; a
    // bitmap the theme did not give out makes a bundle of its one size.
    wxBitmapBundle GetBitmapBundle(ThemeBitmap bitmap) const;
    wxBitmapBundle GetBitmapBundle(const wxBitmap& single) const;
    // Loads the GIF anew at every call, so a replaced file takes effect; false, with the outputs
    // untouched, for an unknown key or an unreadable file. The one made at twice the pixels is
    // loaded beside it, for the players to find (DoubledAnimations).
    bool GetAnimation(ThemeAnimation which, wxAnimation& animation, std::vector<int>& delays);

private:
    ThemeProvider();

    void AddColours();
    void AddFonts();
    void AddBitmaps(int firstId, int lastId);
    void AddAnimations();
    static wxString ImageFolder();
    // "<name>@2x.<ext>" beside the file.
    static wxString DoubledPath(const wxString& singlePath);
    static wxBitmap LoadBitmap(const wxString& path, ThemeBitmapRule rule);
    wxBitmap LoadDoubled(ThemeBitmap bitmap) const;
    // Makes a changed copy from a picture of `scale` pixels to a unit.
    using DerivedPicture = std::function<wxBitmap(const wxBitmap& source, double scale)>;
    // A copy of a picture given out, changed by `make` and kept by `how` with its doubled one.
    wxBitmap Derive(const wxBitmap& single, const wxString& how, const DerivedPicture& make) const;

    ThemeProviderTables* m_tables;
};
