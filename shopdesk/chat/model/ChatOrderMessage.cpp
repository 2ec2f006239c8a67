#include "chat/model/ChatOrderMessage.h"

wxString ChatOrderMessage::Text(const wxString& orderId)
{
    return wxString::FromUTF8("订单号：") + orderId;
}

Message ChatOrderMessage::Outgoing(const wxString& ownJid, const wxString& peerJid, const wxString& orderId,
                                   const wxDateTime& time)
{
    Message message = Message::Create(Message::Sent, ownJid, peerJid, Text(orderId), time, false);
    message.SetSubject(Message::subjectOrderInfo);
    return message;
}

Message ChatOrderMessage::LocalCopy(const Message& sent, const wxString& orderId, const wxString& orderUrl)
{
    Message copy = Message::Create(Message::Sent, sent.GetFrom(), sent.GetTo(), sent.GetContent(), sent.GetTime(),
                                   false);
    copy.SetSubject(sent.GetSubject());
    copy.SetUid(sent.GetUid());
    copy.AddExtention(Message::extendOrderId, orderId);
    copy.AddExtention(Message::extendOrderUrl, orderUrl);
    // Turns the copy into one order part and clears its subject, so it renders as a card with
    // a history item whose send state the server's acknowledgement can reach.
    copy.ReParseParts();
    return copy;
}
