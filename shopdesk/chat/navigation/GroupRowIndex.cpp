/*
 * Maps a group and jid to a row id: Record fills the map, and Find treats an entry as a hint the
 * list must confirm.
 */
#include "chat/navigation/GroupRowIndex.h"

#include "GroupListBox.h"

GroupRowIndex::GroupRowIndex(GroupListBox* list, JidOf jidOf) : list(list), jidOf(std::move(jidOf))
{
}

long GroupRowIndex::Find(const wxString& group, const wxString& jid)
{
    if (jid.empty())
        return GroupListBox::InvalidId;
    const auto found = rows.find(Key(group, jid));
    if (found == rows.end())
        return GroupListBox::InvalidId;
    const long id = found->second;
    if (list->GetItemGroup(id) == group && jidOf(list->GetItemData(id)) == jid)
        return id;
    // The stale entry is dropped, so this pair misses until Record stores it again.
    rows.erase(found);
    return GroupListBox::InvalidId;
}

void GroupRowIndex::Record(const wxString& jid, long id)
{
    // The key takes the group the list reports, so recording a moved row files it under its new
    // group.
    if (list->GetItemData(id))
        rows[Key(list->GetItemGroup(id), jid)] = id;
}

void GroupRowIndex::Clear()
{
    rows.clear();
}

wxString GroupRowIndex::Key(const wxString& group, const wxString& jid)
{
    // A separator no group name or jid holds keeps ("a", "bc") apart from ("ab", "c").
    return group + wxUniChar(0x1f) + jid;
}
