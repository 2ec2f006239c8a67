#pragma once

#include <deque>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Message.h"
#include "ServiceProductsInfo.h"
#include "ServiceServeInfo.h"

class IMsg;

// What the chat window's helpers ask of one open conversation: showing what arrived or was
// pulled, the buyer's served and product records, the serving mark and the friend buttons, and
// what the window learnt about its buyer. The helpers find the conversation by its buyer, so a
// view never sorts out another buyer's news.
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

    virtual void ShowPeerWriting() = 0;
    // The device the buyer last logged in with, for the information page.
    virtual void ShowLastDevice(const wxString& device) = 0;
    // The server's answer to the merchant's end of the service: ended, or going on.
    virtual void ShowServiceEnd(bool ended) = 0;
    // The answers to the conversation's own requests: an order, a product, the platform
    // message it sent, the registration of its transfer.
    virtual void ShowOrderCard(IMsg& answer) = 0;
    virtual void ShowProductCard(IMsg& answer) = 0;
    virtual void ShowSiteMessageSent(IMsg& answer) = 0;
    virtual void ShowTransferRegistered(IMsg& answer) = 0;
};
