#pragma once

#include <wx/string.h>

#include "ShortcutPhraseData.h"

// One phrase source of the current user: the phrase kind the server knows it by, which is
// also the phrase editor's target key, and its owner id.
struct PhraseSource
{
    wxString type;
    wxString foreign;

    // Empty texts while nobody is logged in.
    static PhraseSource Personal();
    static PhraseSource Team();
    static PhraseSource Import();
    static bool CurrentUserIsAdmin();
};
