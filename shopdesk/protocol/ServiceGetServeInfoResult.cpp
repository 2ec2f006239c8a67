/*
 * Fills the service record of one buyer, whose JID the constructor sets. A null reply returns
 * early; otherwise each member is copied only if Parse finds it, so absent ones keep the record's
 * own defaults. The ok mark follows once the record has been read.
 */
#include "protocol/ServiceGetServeInfoResult.h"

#include "protocol/ReplyJson.h"

ServiceGetServeInfoResult::ServiceGetServeInfoResult(const wxString& servedJid)
{
    info_.SetUserJid(servedJid);
}

void ServiceGetServeInfoResult::ParseInternalResult(const web::json::value& value)
{
    if (value.is_null())
        return;
    ReadRecord(ReplyJson::Object(value));
    info_.SetOk(true);
}

void ServiceGetServeInfoResult::ReadRecord(const web::json::object& record)
{
    wxString text;
    if (Parse(record, "phone_number", text))
        info_.SetPhoneNumber(text);
    if (Parse(record, "lastservernick", text))
        info_.SetLastServiceNickName(text);
    if (Parse(record, "loginLink", text))
        info_.SetServiceSource(text);
    // Naming a device also clears the from-message mark; without one neither is touched.
    if (Parse(record, "device", text))
    {
        info_.SetFromMessage(false);
        info_.SetClient(text);
    }
    if (Parse(record, "lastServerTimeDesc", text))
        info_.SetLastServiceTime(text);
    int red = 0;
    if (Parse(record, "isRedLastServerTime", red))
        info_.SetIsRedLastServerTime(red);
}
