#pragma once

#include <vector>

#include <wx/string.h>

#include "PhraseContent.h"

// A named group of shortcut phrases, in the order the server or the user gave them.
class PhraseGroup
{
public:
    wxString GetUid() const { return uid_; }
    void SetUid(const wxString& value) { uid_ = value; }
    wxString GetGroupname() const { return groupname_; }
    void SetGroupname(const wxString& value) { groupname_ = value; }
    wxString GetCreatetime() const { return createtime_; }
    void SetCreatetime(const wxString& value) { createtime_ = value; }
    std::vector<PhraseContent> GetPhraseContents() const { return phraseContents_; }

    void AddPhrase(const PhraseContent& phrase);
    // The first phrase of that uid (exact match); nothing when there is none.
    void DeletePhrase(const wxString& phraseuid);
    // Replaces content and remark of the first phrase with the same uid; its uid and
    // creation time stay.
    void UpdatePhrase(const PhraseContent& phrase);

private:
    std::vector<PhraseContent>::iterator Find(const wxString& phraseuid);

    wxString uid_;
    wxString groupname_;
    wxString createtime_;
    std::vector<PhraseContent> phraseContents_;
};
