#include "SearchContactMessageResult.h"

#include "MultiTerminalSyncDatabase.h"

void SearchContactMessageResult::ParseInternalResult(const web::json::value& value)
{
    for (const web::json::value& element : value.as_array())
        ParseInternal(element.as_object());
}

void SearchContactMessageResult::ParseInternal(const web::json::object& object)
{
    const IMUserInfo found = ReadUser(object);
    auto user = std::make_shared<UserInfo>(found.GetUserJid());
    user->Update(found);
    ContactUserInfo contact;
    contact.SetUserJid(found.GetUserJid());
    contact.SetNickName(found.GetNickName());
    user->Update(contact, MultiTerminalSyncDatabase().GetContactStoreStates({contact}).front());
    user->SetLastChatTime(wxDateTime::UNow());
    users_.push_back(user);
}

IMUserInfo SearchContactMessageResult::ReadUser(const web::json::object& object)
{
    IMUserInfo user;
    int number;
    wxString text;
    bool flag;
    if (Parse(object, "userIdtype", number))
        user.SetIdType(number);
    if (Parse(object, "userName", text))
        user.SetUserName(text);
    if (Parse(object, "userJid", text))
        user.SetUserJid(text);
    if (Parse(object, "userNickname", text))
        user.SetNickName(text);
    if (Parse(object, "uid", text))
        user.SetUid(text);
    if (Parse(object, "userSignature", text))
        user.SetSignature(text);
    if (Parse(object, "userComments", text))
        user.SetComments(text);
    if (Parse(object, "userTigasehost", text))
        user.SetXmppHost(text);
    if (Parse(object, "userOnline", number))
        user.SetOnline(number);
    if (Parse(object, "userOnlinestatus", number))
        user.SetOnlineStatus(number);
    if (Parse(object, "userStatus", number))
        user.SetUserStatus(number);
    // The buyer's own status wins over the seller's.
    if (Parse(object, "buyerStatus", number) || Parse(object, "sellerStatus", number))
        user.SetStatusFromUserCenter(number);
    if (Parse(object, "hasOrder", flag))
        user.SetHasOrder(flag);
    if (Parse(object, "userRoletype", number))
        user.SetRoleType(number);
    return user;
}
