/*
 * Reads the overall distribution flag and then one account per element of "accounts".
 */
#include "protocol/HttpResultGetShuntInfo.h"

#include "protocol/ReplyJson.h"

void HttpResultGetShuntInfo::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& reply = ReplyJson::Object(value);
    status_ = ReplyJson::Integer(reply, "status") == 1;
    // The status is already stored when an absent array throws here, so a failed parse can leave
    // it set without accounts.
    for (const web::json::value& element : ReplyJson::Array(reply, "accounts"))
        accounts_.push_back(ReadAccount(ReplyJson::Element(element)));
}

ShuntInfo HttpResultGetShuntInfo::ReadAccount(const web::json::object& entry)
{
    // Each flag is on for 1 alone: 2 is off, and so is a missing member, which falls back to 0.
    ShuntInfo account;
    account.distributionOn = ReplyJson::Integer(entry, "sellerDistribute") == 1;
    account.userJid = ReplyJson::Text(entry, "userJid");
    account.externalGroupId = ReplyJson::Text(entry, "externalGroupId");
    account.userNickname = ReplyJson::Text(entry, "userNickname");
    account.preSale = ReplyJson::Integer(entry, "preSale") == 1;
    account.afterSale = ReplyJson::Integer(entry, "afterSale") == 1;
    return account;
}
