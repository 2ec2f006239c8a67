#include "chat/window/ConversationCommandRoute.h"

#include "IMsg.h"
#include "bus/ChatCommand.h"
#include "bus/SendStatePayload.h"
#include "bus/UiCommand.h"
#include "bus/UiParamHttp.h"
#include "bus/UserPayload.h"
#include "bus/WritingPayload.h"

ConversationCommandRoute ConversationCommandRoute::For(const UiParam& param)
{
    switch (param.GetCommand())
    {
    case UI_CMD_SEND_STATE:
        return ToJidOrEvery(SendStatePayload::ReadFrom(param).jid);
    case UI_CMD_FILE_ANSWER:
    case CHAT_CMD_UPLOAD_ANSWER:
        return ToJidOrEvery(UserPayload::ReadFrom(param).jid);
    case CHAT_CMD_END_SERVICE:
    case CHAT_CMD_LAST_DEVICE:
    case CHAT_CMD_SITE_MESSAGE:
        return ToJid(UserPayload::ReadFrom(param).jid);
    case CHAT_CMD_WRITING:
        return ToJid(WritingPayload::ReadFrom(param).jid);
    case CHAT_CMD_ORDER_CARD:
        return ToJid(AnswerParam(param, "userJid"));
    case CHAT_CMD_PRODUCT_CARD:
        return ToJid(AnswerParam(param, "userjid"));
    case CHAT_CMD_TRANSFER_REGISTERED:
        return ToJid(AnswerParam(param, "servedJid"));
    default:
        return {};
    }
}

ConversationCommandRoute ConversationCommandRoute::ToJidOrEvery(const wxString& jid)
{
    return jid.empty() ? ConversationCommandRoute{Reach::Every, jid} : ToJid(jid);
}

ConversationCommandRoute ConversationCommandRoute::ToJid(const wxString& jid)
{
    return jid.empty() ? ConversationCommandRoute{} : ConversationCommandRoute{Reach::One, jid};
}

wxString ConversationCommandRoute::AnswerParam(const UiParam& param, const char* key)
{
    const auto* http = dynamic_cast<const UiParamHttp*>(&param);
    IMsg* answer = http ? http->GetAnswer() : nullptr;
    return answer ? answer->GetParam(key) : wxString();
}
