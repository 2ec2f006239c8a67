#pragma once

#include <wx/string.h>

// What the merchant is told when a local database could not be read and a new one took its
// place: which kind of record was lost to this program and where the old file is kept.
class StoreReplacedNotice
{
public:
    // The saved accounts ("global.db"), found damaged at start-up.
    static void ShowForAccounts(const wxString& keptAs);
    // The user's history ("data.db"), found damaged at login.
    static void ShowForHistory(const wxString& keptAs);
    // The path in lines of at most `width` characters, broken after a "/" where it can be: the
    // box's label breaks lines only at spaces, and a path has none, so a long one ran out of
    // the box on both sides.
    static wxString PathInLines(const wxString& path, size_t width = PathLineWidth);

private:
    // What fits the tip box's width in its font.
    static constexpr size_t PathLineWidth = 48;

    static void Show(const wxString& text);
};
