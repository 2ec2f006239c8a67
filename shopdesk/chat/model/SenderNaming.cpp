#include "chat/model/SenderNaming.h"

SenderNaming::Look SenderNaming::Of(const Message& message, const UserInfo* own, const UserInfo* record)
{
    if (own && message.GetFrom() == own->GetUserJid())
        return {own->GetIdType(), own->GetDisplayName(), true};
    return {KindOf(message, record), NameOf(message, record), false};
}

// The server names the sender as it was when the message was written: a colleague who served
// the buyer then keeps that name, known to the registry or not. Without it the registry names
// the sender; without a record the jid's node does, so the message still shows under a name the
// merchant can look up.
wxString SenderNaming::NameOf(const Message& message, const UserInfo* record)
{
    if (!message.GetFromNickName().empty())
        return message.GetFromNickName();
    return record ? record->GetDisplayName() : message.GetFrom().BeforeFirst('@');
}

// Kind 0 draws as nothing: a sender of no stated kind is what its jid says.
int SenderNaming::KindOf(const Message& message, const UserInfo* record)
{
    if (message.GetFromIdType() != 0)
        return message.GetFromIdType();
    return record ? record->GetGuessedIdType() : UserInfo(message.GetFrom()).GetGuessedIdType();
}
