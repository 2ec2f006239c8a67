#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

#include "PhraseGroup.h"

// All shortcut-phrase groups of one user, by kind. A group is found by the first exact match
// of its uid within its kind; an operation on a group that is not there does nothing.
class ShortcutPhraseData
{
public:
    enum GROUP_TYPE
    {
        PERSONAL_GROUP = 0,  // the user's own groups, "personalGroup"
        GROUP_GROUP = 1,     // shared by the user's service team, "groupGroup"
        IMPORT_GROUP = 2,    // the imported set, "importGroup"
    };

    ShortcutPhraseData();

    void SetHasData(bool hasData) { hasData_ = hasData; }
    bool GetHasData() const { return hasData_; }

    void AddGroup(GROUP_TYPE type, const PhraseGroup& group);
    void DeleteGroup(GROUP_TYPE type, const wxString& groupUid);
    void UpdateGroup(GROUP_TYPE type, const wxString& groupUid, const wxString& groupName);
    std::vector<PhraseGroup> GetGroups(GROUP_TYPE type);
    void SetGroups(GROUP_TYPE type, const std::vector<PhraseGroup>& groups);
    // Empty when there is no such group.
    wxString GetGroupName(GROUP_TYPE type, const wxString& groupUid);

    void AddPhrase(GROUP_TYPE type, const wxString& groupUid, const PhraseContent& phrase);
    void DeletePhrase(GROUP_TYPE type, const wxString& groupUid, const wxString& phraseuid);
    void UpdatePhrase(GROUP_TYPE type, const wxString& groupUid, const PhraseContent& phrase);

private:
    // Null when the kind has no group of that uid; naming a kind creates its list.
    PhraseGroup* FindGroup(GROUP_TYPE type, const wxString& groupUid);

    std::map<GROUP_TYPE, std::vector<PhraseGroup>> groups_;
    bool hasData_ = false;
};
