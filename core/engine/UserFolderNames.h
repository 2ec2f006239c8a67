#pragma once

#include <wx/string.h>

// The names a logged-in user's files are built from, taken from the JID the server gave: the
// bare JID (the log file's base name) and the part before its last "@" (the user's folder).
// A JID whose names could leave the data folder is not valid.
class UserFolderNames
{
public:
    explicit UserFolderNames(const wxString& jid);

    // Both names are single, ordinary path components.
    bool IsValid() const;
    const wxString& GetBareJid() const { return bareJid_; }
    const wxString& GetUserName() const { return userName_; }

private:
    static bool IsSafeName(const wxString& name);

    wxString bareJid_;
    wxString userName_;
};
