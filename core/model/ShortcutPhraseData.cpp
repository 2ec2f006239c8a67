/*
 * Keeps phrase groups in one list per kind and routes phrase changes to the group that holds them.
 * Most edits go through FindGroup, which answers a pointer into the stored list, so they change
 * the group in place. A uid that is not found ends the operation silently, and callers get no sign
 * of it. Nothing here locks.
 */
#include "ShortcutPhraseData.h"

#include <algorithm>

ShortcutPhraseData::ShortcutPhraseData()
{
    // Indexing alone creates the empty list. The import kind gets none here; it appears when it is
    // first named.
    groups_[PERSONAL_GROUP];
    groups_[GROUP_GROUP];
}

void ShortcutPhraseData::AddGroup(GROUP_TYPE type, const PhraseGroup& group)
{
    // No check for an equal uid: a second group with the same uid is stored, but lookups reach
    // only the first until that one is deleted.
    groups_[type].push_back(group);
}

void ShortcutPhraseData::DeleteGroup(GROUP_TYPE type, const wxString& groupUid)
{
    std::vector<PhraseGroup>& groups = groups_[type];
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&groupUid](const PhraseGroup& group) { return group.GetUid() == groupUid; });
    if (found != groups.end())
        groups.erase(found);
}

void ShortcutPhraseData::UpdateGroup(GROUP_TYPE type, const wxString& groupUid, const wxString& groupName)
{
    if (PhraseGroup* group = FindGroup(type, groupUid))
        group->SetGroupname(groupName);
}

std::vector<PhraseGroup> ShortcutPhraseData::GetGroups(GROUP_TYPE type)
{
    // Indexing may insert an empty list for a new kind, which is why this method cannot be const.
    return groups_[type];
}

void ShortcutPhraseData::SetGroups(GROUP_TYPE type, const std::vector<PhraseGroup>& groups)
{
    // Replaces the kind's whole list, so any pointer FindGroup gave out for it must no longer be
    // used.
    groups_[type] = groups;
}

wxString ShortcutPhraseData::GetGroupName(GROUP_TYPE type, const wxString& groupUid)
{
    const PhraseGroup* group = FindGroup(type, groupUid);
    return group ? group->GetGroupname() : wxString();
}

void ShortcutPhraseData::AddPhrase(GROUP_TYPE type, const wxString& groupUid, const PhraseContent& phrase)
{
    if (PhraseGroup* group = FindGroup(type, groupUid))
        group->AddPhrase(phrase);
}

void ShortcutPhraseData::DeletePhrase(GROUP_TYPE type, const wxString& groupUid, const wxString& phraseuid)
{
    if (PhraseGroup* group = FindGroup(type, groupUid))
        group->DeletePhrase(phraseuid);
}

void ShortcutPhraseData::UpdatePhrase(GROUP_TYPE type, const wxString& groupUid, const PhraseContent& phrase)
{
    if (PhraseGroup* group = FindGroup(type, groupUid))
        group->UpdatePhrase(phrase);
}

// The pointer leads into the vector and holds only until that list is added to, erased from or
// replaced; callers here use it at once and do not keep it.
PhraseGroup* ShortcutPhraseData::FindGroup(GROUP_TYPE type, const wxString& groupUid)
{
    std::vector<PhraseGroup>& groups = groups_[type];
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&groupUid](const PhraseGroup& group) { return group.GetUid() == groupUid; });
    return found == groups.end() ? nullptr : &*found;
}
