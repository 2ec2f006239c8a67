#include "chat/model/SenderNaming.h"

SenderNaming::Look SenderNaming::Of(const Message& message, const UserInfo* own, const UserInfo* record)
{
    if (own && message.GetFrom() == own->GetUserJid())
        return {own->GetIdType(), own->GetDisplayName(), true};
    // The server names the sender as it was when the message was written: a colleague who
    // served the buyer then keeps that name, known to the registry or not.
    if (!message.GetFromNickName().empty())
        return {message.GetFromIdType(), message.GetFromNickName(), false};
    if (record)
        return {record->GetGuessedIdType(), record->GetDisplayName(), false};
    return Stranger(message);
}

// Nobody names the sender: the kind comes from the jid and the name is the jid's node, so the
// message still shows, under a name the merchant can look up.
SenderNaming::Look SenderNaming::Stranger(const Message& message)
{
    const UserInfo stranger(message.GetFrom());
    return {stranger.GetGuessedIdType(), message.GetFrom().BeforeFirst('@'), false};
}
