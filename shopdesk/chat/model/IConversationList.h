#pragma once

#include <wx/string.h>

// What the conversation list shows of the registry: a row's unread badge and, on the
// conversations button, how many conversations wait for the merchant.
class IConversationList
{
public:
    virtual ~IConversationList() = default;

    virtual void ShowRowBadge(const wxString& jid, int unread) = 0;
    virtual void ShowWaitingCount(int conversations) = 0;
};
