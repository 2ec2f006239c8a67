#include "AskCommentManager.h"

#include <algorithm>

void AskCommentManager::InsertAskComment(const wxString& text)
{
    if (FindAskComment(text) == -1)
        askComments_.push_back(text);
}

int AskCommentManager::FindAskComment(const wxString& text) const
{
    const auto found = std::find(askComments_.begin(), askComments_.end(), text);
    return found != askComments_.end() ? static_cast<int>(found - askComments_.begin()) : -1;
}
