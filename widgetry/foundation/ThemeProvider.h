#pragma once

#include "ThemeColour.h"

#include <wx/animate.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include <vector>

enum class ThemeBitmapRule;

struct ThemeProviderTables;

// The one place where the look is defined: colours, fonts, bitmaps and animations by small
// integer ids. Built on the first Instance() call, on the GUI thread, after the image handlers
// are registered and with the installation folder as the working folder: bitmap paths are
// relative to it.
class ThemeProvider
{
public:
    static ThemeProvider* Instance();
    ~ThemeProvider();

    ThemeProvider(const ThemeProvider&) = delete;
    ThemeProvider& operator=(const ThemeProvider&) = delete;

    wxColour GetColor(int id) const;
    wxColour GetColor(ThemeColour colour) const;
    wxFont GetFont(int id) const;
    wxBitmap GetBitmap(int id) const;
    // Loads the GIF of `id` anew at every call, so a replaced file takes effect; false, with
    // the outputs untouched, for an unknown id or an unreadable file.
    bool GetAnimation(int id, wxAnimation& animation, std::vector<int>& delays);

private:
    ThemeProvider();

    void AddColours();
    void AddFonts();
    void AddBitmaps(int firstId, int lastId);
    void AddAnimations();
    static wxBitmap LoadBitmap(const wxString& file, ThemeBitmapRule rule);

    ThemeProviderTables* m_tables;
};
