#pragma once

#include <wx/string.h>

// One shortcut phrase: a canned answer that service staff insert into a chat. The uid names
// it within its group.
class PhraseContent
{
public:
    explicit PhraseContent(const wxString& phraseuid = wxEmptyString) : phraseuid_(phraseuid) {}

    wxString GetPhraseuid() const { return phraseuid_; }
    void SetPhraseuid(const wxString& value) { phraseuid_ = value; }
    wxString GetPhrasecontent() const { return phrasecontent_; }
    void SetPhrasecontent(const wxString& value) { phrasecontent_ = value; }
    wxString GetPhraseremark() const { return phraseremark_; }
    void SetPhraseremark(const wxString& value) { phraseremark_ = value; }
    wxString GetCreatetime() const { return createtime_; }
    void SetCreatetime(const wxString& value) { createtime_ = value; }

private:
    wxString phraseuid_;
    wxString phrasecontent_;
    wxString phraseremark_;
    wxString createtime_;
};
