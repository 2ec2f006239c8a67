#pragma once

#include <optional>

#include <wx/string.h>

// The logged-in user's stored settings as the settings window reads and writes them. A user
// database that cannot be read leaves the window on its defaults instead of ending the
// program; the failure is logged.
class StoredSettings
{
public:
    // The stored text; nothing when the key is absent or the settings cannot be read.
    static std::optional<wxString> Read(const wxString& key);
    // False when the settings cannot be reached.
    static bool Write(const wxString& key, const wxString& value);
    // Writes the changed values to the database; false when that failed.
    static bool Save();
};
