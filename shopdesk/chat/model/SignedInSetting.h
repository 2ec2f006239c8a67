#pragma once

#include <wx/string.h>

// The signed-in merchant's stored settings. They exist only once someone signed in: before that
// every key is absent, whatever the store of an earlier session still holds.
class SignedInSetting
{
public:
    // False when nobody is signed in or the key is not stored.
    static bool Read(const wxString& key, wxString& value);
    static wxString Of(const wxString& key, const wxString& fallback = wxString());
};
