/*
 * Keeps a GroupListBox and the `headers_` map in step while phrase groups and phrases are filled
 * in, added, changed and removed. Groups are found by uid in the map; phrases are found by the uid
 * in their row's client data, since rows show only shortened text. The pseudo-group is in the list
 * but not in the map, so the methods that check HasGroup leave it alone.
 */
#include "phrases/PhraseListView.h"

#include <set>

#include "GroupListBox.h"
#include "phrases/ShortcutPhraseClientData.h"

namespace
{
// Rows without data, or with data of another class, match nothing, because the cast then gives
// null.
bool PhraseViewSameUid(const wxClientData* left, const wxClientData* right)
{
    const auto* a = dynamic_cast<const ShortcutPhraseClientData*>(left);
    const auto* b = dynamic_cast<const ShortcutPhraseClientData*>(right);
    return a && b && a->GetUid() == b->GetUid();
}
} // namespace

const wxString PhraseListView::NewGroupLabel = wxString::FromUTF8("+   新建分组");
const wxString PhraseListView::UngroupedLabel = wxString::FromUTF8("未分组");

wxString PhraseListView::ShownText(const wxString& content)
{
    // 39 characters are shown whole; 40 become the first 39 plus "...", 42 in all.
    if (content.length() <= ShownCharacters)
        return content;
    return content.Left(ShownCharacters) + "...";
}

wxString PhraseListView::ToolTipOf(const PhraseContent& phrase)
{
    // The remark wins when there is one; otherwise the tip shows the full content, which the row
    // may have cut.
    return phrase.GetPhraseremark().empty() ? phrase.GetPhrasecontent() : phrase.GetPhraseremark();
}

wxString PhraseListView::HeaderText(const wxString& name)
{
    return name.empty() ? UngroupedLabel : name;
}

void PhraseListView::Reset(bool withNewGroupEntry)
{
    list_->DeleteAllGroups();
    // Must go together with the list's groups, or Fill would skip a group that is no longer shown.
    headers_.clear();
    if (withNewGroupEntry)
        list_->AddGroup(NewGroupLabel, NewGroupLabel, nullptr, false);
    list_->Refresh();
}

void PhraseListView::Fill(const std::vector<PhraseGroup>& groups)
{
    // A reply naming one uid twice shows it once.
    for (const PhraseGroup& group : groups)
    {
        const wxString uid = group.GetUid();
        // A uid equal to the pseudo-group's name would clash with it in the list. A uid already
        // shown, from this call or an earlier one, is skipped along with its phrases.
        if (uid == NewGroupLabel || headers_.count(uid) != 0)
            continue;
        headers_[uid] = HeaderText(group.GetGroupname());
        list_->InsertGroup(NewGroupLabel, uid, headers_[uid], new wxStringClientData(uid));
        for (const PhraseContent& phrase : group.GetPhraseContents())
            list_->AddItem(uid, ShownText(phrase.GetPhrasecontent()), 0, NewRowData(phrase), ToolTipOf(phrase));
    }
    list_->Refresh();
}

wxClientData* PhraseListView::NewRowData(const PhraseContent& phrase)
{
    return new ShortcutPhraseClientData(phrase.GetPhrasecontent(), phrase.GetPhraseremark(), phrase.GetPhraseuid());
}

// Expects a uid that is not shown yet: unlike Fill, it does not check.
void PhraseListView::AddGroup(const wxString& uid, const wxString& name)
{
    headers_[uid] = HeaderText(name);
    list_->InsertGroup(NewGroupLabel, uid, headers_[uid], new wxStringClientData(uid));
    list_->Refresh();
}

bool PhraseListView::HasGroup(const wxString& uid) const
{
    return headers_.count(uid) != 0;
}

void PhraseListView::RenameGroup(const wxString& uid, const wxString& name)
{
    if (!HasGroup(uid))
        return;
    headers_[uid] = HeaderText(name);
    list_->SetGroupText(uid, headers_[uid]);
    list_->Refresh();
}

void PhraseListView::DeleteGroup(const wxString& uid)
{
    if (!HasGroup(uid))
        return;
    // Map and list both forget the group, so a later Fill can show the same uid again.
    headers_.erase(uid);
    list_->DeleteGroup(uid);
    list_->Refresh();
}

long PhraseListView::AddPhrase(const wxString& groupUid, const PhraseContent& phrase)
{
    if (!HasGroup(groupUid))
        return GroupListBox::InvalidId;
    const long id = list_->AddItem(groupUid, ShownText(phrase.GetPhrasecontent()), 0, NewRowData(phrase), ToolTipOf(phrase));
    list_->Refresh();
    return id;
}

long PhraseListView::FindPhrase(const wxString& groupUid, const wxString& phraseUid) const
{
    if (!HasGroup(groupUid))
        return GroupListBox::InvalidId;
    // A stand-alone key with only the uid filled in is enough, as PhraseViewSameUid compares
    // nothing else.
    const ShortcutPhraseClientData key(wxString(), wxString(), phraseUid);
    return list_->FindItem(groupUid, &key, PhraseViewSameUid);
}

bool PhraseListView::UpdatePhrase(const wxString& groupUid, const PhraseContent& phrase)
{
    const long id = FindPhrase(groupUid, phrase.GetPhraseuid());
    if (id == GroupListBox::InvalidId)
        return false;
    // The row is changed in place and keeps its id. Text, tip and data all come from the same
    // phrase, so all three are replaced.
    list_->SetItemText(id, ShownText(phrase.GetPhrasecontent()));
    list_->SetItemToolTip(id, ToolTipOf(phrase));
    list_->SetItemData(id, NewRowData(phrase));
    list_->Refresh();
    return true;
}

bool PhraseListView::RemovePhrase(const wxString& groupUid, const wxString& phraseUid)
{
    const long id = FindPhrase(groupUid, phraseUid);
    if (id == GroupListBox::InvalidId)
        return false;
    list_->DeleteItem(id);
    list_->Refresh();
    return true;
}

std::vector<wxString> PhraseListView::GroupTexts() const
{
    std::vector<wxString> texts;
    // The list gives a group's key by index and its header text by key, hence the two steps.
    for (unsigned int index = 0; index < list_->GetGroupCount(); ++index)
        texts.push_back(list_->GetGroupText(list_->GetGroupName(index)));
    return texts;
}

wxString PhraseListView::NextUnnamedName() const
{
    // Works on the header texts, not the uids: with "未命名1" and "未命名3" shown, 1 is taken and the
    // answer is "未命名2".
    std::set<wxString> taken;
    for (const auto& header : headers_)
        taken.insert(header.second);
    const wxString base = wxString::FromUTF8("未命名");
    // Each group can block one number only, so this ends within the group count + 1.
    for (size_t n = 1;; ++n)
    {
        const wxString name = base + wxString::Format("%zu", n);
        if (taken.count(name) == 0)
            return name;
    }
}
