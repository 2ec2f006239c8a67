#pragma once

#include <optional>

#include <wx/string.h>

// How the settings window reads a stored setting as a number: the decimal number at the
// start of the text, blanks before it skipped, 0 when the text begins with none.
class SettingNumber
{
public:
    static long Leading(const wxString& text);
    // The number of the logged-in user's setting; nothing when the key is not stored.
    static std::optional<long> Stored(const wxString& key);
};
