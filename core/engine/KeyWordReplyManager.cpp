/*
 * Looks keywords up by a linear, case-sensitive scan; inserting goes through the same lookup,
 * which keeps each keyword in the table once.
 */
#include "KeyWordReplyManager.h"

int KeyWordReplyManager::FindKeyWord(const wxString& text) const
{
    for (size_t i = 0; i < table_.size(); ++i)
        if (table_[i][0] == text)
            return static_cast<int>(i);
    return -1;
}

void KeyWordReplyManager::InserKeyWordVec(const wxString& keyword, const wxString& reply)
{
    const int index = FindKeyWord(keyword);
    if (index >= 0)
        table_[index][1] = reply;
    else
        table_.push_back({keyword, reply});
}
