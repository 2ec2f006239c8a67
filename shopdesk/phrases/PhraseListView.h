#pragma once

#include <map>
#include <vector>

#include <wx/clntdata.h>
#include <wx/string.h>

#include "PhraseGroup.h"

class GroupListBox;

// The phrase groups of one source as a GroupListBox shows them. Each header is keyed by its
// group's uid (the list's group name) and shows the group's name, or "未分组" for a group
// without one, so two groups of one name stay apart; the pseudo-group "+   新建分组" ends
// the list when present. Phrase rows show at most 39 characters and "...".
class PhraseListView
{
public:
    static const wxString NewGroupLabel;
    static const wxString UngroupedLabel;
    static constexpr size_t ShownCharacters = 39;

    explicit PhraseListView(GroupListBox* list) : list_(list) {}

    static wxString ShownText(const wxString& content);
    static wxString ToolTipOf(const PhraseContent& phrase);

    // Empties the list, with or without the pseudo-group.
    void Reset(bool withNewGroupEntry);
    // Appends the groups with their phrases before the pseudo-group, in order.
    void Fill(const std::vector<PhraseGroup>& groups);
    void AddGroup(const wxString& uid, const wxString& name);
    bool HasGroup(const wxString& uid) const;
    void RenameGroup(const wxString& uid, const wxString& name);
    void DeleteGroup(const wxString& uid);
    // The row's id; nothing, and GroupListBox::InvalidId, when the group is not shown.
    long AddPhrase(const wxString& groupUid, const PhraseContent& phrase);
    // False when the group does not show the phrase.
    bool UpdatePhrase(const wxString& groupUid, const PhraseContent& phrase);
    bool RemovePhrase(const wxString& groupUid, const wxString& phraseUid);
    // "未命名" + the smallest n from 1 whose name no header shows.
    wxString NextUnnamedName() const;
    // The header texts in list order, the pseudo-group's included (walks the list).
    std::vector<wxString> GroupTexts() const;

private:
    static wxClientData* NewRowData(const PhraseContent& phrase);
    long FindPhrase(const wxString& groupUid, const wxString& phraseUid) const;
    static wxString HeaderText(const wxString& name);

    GroupListBox* list_;
    // The shown groups' header texts by uid, so that lookups do not walk the list.
    std::map<wxString, wxString> headers_;
};
