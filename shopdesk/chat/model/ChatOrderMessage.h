#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Message.h"

// The order number the merchant sends from the order page: the message that goes to the buyer,
// and the local copy the conversation shows as an order card (it carries the order's id and
// link, which never go on the wire).
class ChatOrderMessage
{
public:
    static wxString Text(const wxString& orderId);
    static Message Outgoing(const wxString& ownJid, const wxString& peerJid, const wxString& orderId,
                            const wxDateTime& time);
    static Message LocalCopy(const Message& sent, const wxString& orderId, const wxString& orderUrl);
};
