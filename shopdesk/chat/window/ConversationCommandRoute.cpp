/*
 * Reads the jid from the payload type that belongs to the command and turns it into a reach.
 */
#include "chat/window/ConversationCommandRoute.h"

#include "bus/SendStatePayload.h"
#include "bus/UiCommand.h"
#include "bus/UserPayload.h"

ConversationCommandRoute ConversationCommandRoute::For(const UiParam& param)
{
    switch (param.GetCommand())
    {
    case UI_CMD_SEND_STATE:
        return ToJidOrEvery(SendStatePayload::ReadFrom(param).jid);
    case UI_CMD_FILE_ANSWER:
        return ToJidOrEvery(UserPayload::ReadFrom(param).jid);
    default:
        return {};
    }
}

ConversationCommandRoute ConversationCommandRoute::ToJidOrEvery(const wxString& jid)
{
    // An empty jid gives Every; any other gives One and names the conversation.
    return ConversationCommandRoute{jid.empty() ? Reach::Every : Reach::One, jid};
}
