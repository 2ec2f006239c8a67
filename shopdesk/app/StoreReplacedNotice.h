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

private:
    static void Show(const wxString& text);
};
