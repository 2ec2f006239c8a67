#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

// What a row of the phrase tip carries: where the keyword starts in the phrase (0 for an
// empty keyword) and the phrase's full text, which the row's title may cut short.
class ShortcutPhraseTipClientData : public wxClientData
{
public:
    ShortcutPhraseTipClientData(int position, const wxString& phrase) : position_(position), phrase_(phrase) {}

    int GetPosition() const { return position_; }
    wxString GetPhrase() const { return phrase_; }

private:
    int position_;
    wxString phrase_;
};
