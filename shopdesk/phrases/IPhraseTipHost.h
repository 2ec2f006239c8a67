#pragma once

#include <wx/string.h>

// The editor a phrase tip works for: it takes the chosen phrase in place of "#" and the
// keyword, and gets its Enter, Up and Down keys back whenever the tip goes away.
class IPhraseTipHost
{
public:
    virtual ~IPhraseTipHost() = default;

    virtual void ReplaceKeywordWithPhrase(const wxString& keyword, const wxString& phrase) = 0;
    virtual void GiveKeysBackToEditor() = 0;
};
