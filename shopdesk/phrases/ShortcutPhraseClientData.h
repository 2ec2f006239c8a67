#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

// What a phrase row of the phrase lists carries: the phrase's text, remark and uid.
class ShortcutPhraseClientData : public wxClientData
{
public:
    ShortcutPhraseClientData(const wxString& content, const wxString& remark, const wxString& uid)
        : content_(content), remark_(remark), uid_(uid)
    {
    }

    wxString GetContent() const { return content_; }
    wxString GetRemark() const { return remark_; }
    wxString GetUid() const { return uid_; }

private:
    wxString content_;
    wxString remark_;
    wxString uid_;
};
