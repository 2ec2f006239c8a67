/*
 * Turns the "data" of a user-details reply into IMUserInfo objects. The batch flag given at
 * construction decides whether the data is read as an array or as one object. ParseUser fills a
 * fresh IMUserInfo through ReadInto, which ties a JSON key to a setter. Only the single-user path
 * goes on to ApplyAutoReply, which can change the shared auto-reply switch.
 */
#include "HttpUserQueryTaskResult.h"

#include <type_traits>

#include "AutoReplySwitch.h"
#include "ReadJsonField.h"
#include "UserManager.h"

namespace
{
// Value is deduced from the setter's parameter, so the setter decides which type is read from the
// JSON. For a parameter of const wxString&, decay_t yields a plain wxString that can be filled.
template <typename Value>
void ReadInto(const web::json::object& object, const char* key, IMUserInfo& user,
              void (IMUserInfo::*setter)(Value))
{
    std::decay_t<Value> value{};
    // When the read fails the setter is not called, and the user keeps its default for that field.
    if (ReadJsonField(object, key, value))
        (user.*setter)(value);
}
}

void HttpUserQueryTaskResult::ParseData(const web::json::value& data)
{
    if (!batch_)
    {
        const web::json::object& user = data.as_object();
        // Parsing comes first because ApplyAutoReply compares the parsed jid with the current
        // user's.
        users_.push_back(ParseUser(user));
        ApplyAutoReply(user, users_.back());
        return;
    }
    // An element that is not an object throws here, with the users before it already in the list.
    for (const web::json::value& user : data.as_array())
        users_.push_back(ParseUser(user.as_object()));
}

IMUserInfo HttpUserQueryTaskResult::ParseUser(const web::json::object& object)
{
    // Values go only into the returned object, not into UserSettings, so reading a colleague's
    // record leaves the stored settings alone.
    IMUserInfo user;
    ReadInto(object, "idtype", user, &IMUserInfo::SetIdType);
    ReadInto(object, "username", user, &IMUserInfo::SetUserName);
    ReadInto(object, "userjid", user, &IMUserInfo::SetUserJid);
    ReadInto(object, "nickname", user, &IMUserInfo::SetNickName);
    ReadInto(object, "uniqueKey", user, &IMUserInfo::SetUniqueKey);
    ReadInto(object, "uid", user, &IMUserInfo::SetUid);
    ReadInto(object, "signature", user, &IMUserInfo::SetSignature);
    ReadInto(object, "comments", user, &IMUserInfo::SetComments);
    ReadInto(object, "tigasehost", user, &IMUserInfo::SetXmppHost);
    ReadInto(object, "online", user, &IMUserInfo::SetOnline);
    ReadInto(object, "onlinestatus", user, &IMUserInfo::SetOnlineStatus);
    ReadInto(object, "userstatus", user, &IMUserInfo::SetUserStatus);
    ReadInto(object, "isBusySetting", user, &IMUserInfo::SetBusyTimeEnabled);
    ReadInto(object, "changeBusyMinutes", user, &IMUserInfo::SetBusyTime);
    ReadInto(object, "logonStatus", user, &IMUserInfo::SetLogonStatus);
    ReadInto(object, "isAudio", user, &IMUserInfo::SetIsSound);
    ReadInto(object, "isPopup", user, &IMUserInfo::SetAutoPopup);
    ReadInto(object, "isWelmsg", user, &IMUserInfo::SetIsWelmsg);
    ReadInto(object, "welmsg", user, &IMUserInfo::SetWelcome);
    ReadInto(object, "isBusymsg", user, &IMUserInfo::SetIsBusymsg);
    ReadInto(object, "busymsg", user, &IMUserInfo::SetBusyNote);
    ReadInto(object, "isAwaymsg", user, &IMUserInfo::SetIsAwaymsg);
    ReadInto(object, "awaymsg", user, &IMUserInfo::SetAwayNote);
    ReadInto(object, "serviceTotal", user, &IMUserInfo::SetBusyPeopleCount);
    ReadInto(object, "isAskAbout", user, &IMUserInfo::SetIsAskAbout);
    ReadInto(object, "userRoletype", user, &IMUserInfo::SetRoleType);
    ReadInto(object, "isEsc", user, &IMUserInfo::SetIsEscClose);
    // Distinct from "uid" above: this one fills the user id, that one goes to SetUid.
    ReadInto(object, "passportUid", user, &IMUserInfo::SetUserId);
    ReadInto(object, "remindType", user, &IMUserInfo::SetRemindType);
    return user;
}

void HttpUserQueryTaskResult::ApplyAutoReply(const web::json::object& object, const IMUserInfo& parsed)
{
    // The switch is the merchant's own setting, which only the query of the merchant alone
    // carries: a batch lists the merchant among colleagues with whatever the server keeps
    // there, which turned the switch off at every login.
    int autoReply = 0;
    // Both conditions must hold, so another user's record or a missing field leaves the switch as
    // it was. Only 1 means on.
    if (ReadJsonField(object, "isAutoReply", autoReply) && UserManager::Instance()->IsCurrentUser(parsed.GetUserJid()))
        AutoReplySwitch::Set(autoReply == 1);
}
