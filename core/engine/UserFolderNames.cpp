/*
 * Splits a JID into its bare form and user name and checks both as path components. Without an "@"
 * the user name stays empty, which makes the JID invalid.
 */
#include "UserFolderNames.h"

#include "JidParts.h"

UserFolderNames::UserFolderNames(const wxString& jid)
    : bareJid_(JidParts::Split(jid).GetBare())
{
    const int at = bareJid_.Find('@', true);
    if (at != wxNOT_FOUND)
        userName_ = bareJid_.Left(at);
}

bool UserFolderNames::IsValid() const
{
    return IsSafeName(bareJid_) && IsSafeName(userName_);
}

bool UserFolderNames::IsSafeName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == wxString::npos &&
           name.find(wxUniChar(0)) == wxString::npos;
}
