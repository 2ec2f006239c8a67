#pragma once

#include <memory>

#include <wx/string.h>

class UserInfo;

// The IM server's addresses for moving phrases as a spreadsheet, relative to its base path.
// The server takes the IM token from the query, so these addresses are secrets: a log shows
// them only through `UrlForLog::WithoutTokens`.
class PhraseSheetAddress
{
public:
    static const char* const ImportPath;
    static const char* const ExportPath;

    // The import of a spreadsheet into the user's personal phrases, or into the team's for an
    // administrator who chose the team; "1" for kind and owner when nobody is signed in.
    static wxString Import(const std::shared_ptr<UserInfo>& user, bool teamTarget, bool override);
    // The export of one phrase source of the user.
    static wxString Export(const wxString& phraseType, const wxString& phraseForeign, const wxString& imToken);
};
