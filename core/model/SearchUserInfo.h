#pragma once

#include <wx/string.h>

// One hit of a contact search. Sorting with > puts the best matches first.
class SearchUserInfo
{
public:
    wxString GetUserJid() const { return userJid_; }
    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetDisplayName() const { return displayName_; }
    void SetDisplayName(const wxString& displayName) { displayName_ = displayName; }
    int GetMatchFact() const { return matchFact_; }
    void SetMatchFact(int matchFact) { matchFact_ = matchFact; }
    int GetRelation() const { return relation_; }
    void SetRelation(int relation) { relation_ = relation; }

private:
    wxString userJid_;
    wxString displayName_;
    int matchFact_ = 0;
    int relation_ = 0;
};

// Deliberately not the mirror of each other: only > breaks ties by display name.
bool operator<(const SearchUserInfo& a, const SearchUserInfo& b);
bool operator>(const SearchUserInfo& a, const SearchUserInfo& b);
