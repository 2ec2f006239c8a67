#pragma once

#include <deque>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Message.h"
#include "ServiceProductsInfo.h"
#include "ServiceServeInfo.h"

// What the chat window's helpers ask of one open conversation: showing what arrived or was
// pulled, the buyer's served and product records, the serving mark and the friend buttons.
class IConversationView
{
public:
    virtual ~IConversationView() = default;

    virtual void DeliverMessages(const std::deque<Message>& messages) = 0;
    virtual void ShowHistoryMessages(const std::deque<Message>& messages) = 0;
    virtual void ShowMessages(const std::deque<Message>& messages, bool append) = 0;
    // Pulled messages may arrive out of order: the history puts them in time order again.
    virtual void SortHistory() = 0;
    // Invalid before the first message shows.
    virtual wxDateTime GetNewestShownTime() const = 0;
    virtual bool IsPeerWriting() const = 0;
    virtual void SetServeInfo(const ServiceServeInfo& info) = 0;
    virtual void SetProductsInfo(const ServiceProductsInfo& info) = 0;
    virtual bool UpdateServingState(const wxString& jid) = 0;
    virtual void UpdateFriendButtons() = 0;
};
