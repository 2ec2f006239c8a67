/*
 * Copies the details of one user from a JSON object into info_, calling a setter only when its
 * field could be read. Four parse steps share out the fields, and each searches the same object.
 * Fields that are also user settings go through ReadSetting, which stores the value in the
 * UserSettings singleton and then reports success, so that the caller updates info_ as well.
 * Parsing therefore changes state outside this object: the settings and the auto-reply switch.
 */
#include "HttpResultQueryUserInfo.h"

#include "AutoReplySwitch.h"
#include "UserSettings.h"

void HttpResultQueryUserInfo::ParseInternalResult(const web::json::value& value)
{
    // Throws when the value is not a JSON object, before a field or setting has been touched.
    const web::json::object& data = value.as_object();
    ParseIdentity(data);
    ParseStatus(data);
    ParseServiceSettings(data);
    ParseRest(data);
}

void HttpResultQueryUserInfo::ParseIdentity(const web::json::object& data)
{
    // Both locals are reused by the reads below, and `number` has no initial value. They belong to
    // the current field only after a successful read, so each setter call must stay under its own
    // condition.
    int number;
    wxString text;
    if (Parse(data, "idtype", number))
        info_.SetIdType(number);
    if (Parse(data, "username", text))
        info_.SetUserName(text);
    if (Parse(data, "userjid", text))
        info_.SetUserJid(text);
    if (Parse(data, "nickname", text))
        info_.SetNickName(text);
    if (Parse(data, "uniqueKey", text))
        info_.SetUniqueKey(text);
    if (Parse(data, "uid", text))
        info_.SetUid(text);
    if (ReadSetting(data, "signature", UserSettings::signature, text))
        info_.SetSignature(text);
    // Comments have no setting of their own; storing them under the signature's key would
    // overwrite the user's signature.
    if (Parse(data, "comments", text))
        info_.SetComments(text);
    if (Parse(data, "tigasehost", text))
        info_.SetXmppHost(text);
}

void HttpResultQueryUserInfo::ParseStatus(const web::json::object& data)
{
    int number;
    if (Parse(data, "online", number))
        info_.SetOnline(number);
    if (Parse(data, "onlinestatus", number))
        info_.SetOnlineStatus(number);
    if (Parse(data, "userstatus", number))
        info_.SetUserStatus(number);
    // From here on the values go to the settings too; the three states above are kept in info_
    // alone.
    if (ReadSetting(data, "isBusySetting", UserSettings::isBusySetting, number))
        info_.SetBusyTimeEnabled(number);
    if (ReadSetting(data, "changeBusyMinutes", UserSettings::changeBusyMinutes, number))
        info_.SetBusyTime(number);
    if (ReadSetting(data, "logonStatus", UserSettings::logonStatus, number))
        info_.SetLogonStatus(number);
    if (ReadSetting(data, "isAudio", UserSettings::isAudio, number))
        info_.SetIsSound(number);
    if (ReadSetting(data, "isPopup", UserSettings::isPopup, number))
        info_.SetAutoPopup(number);
}

void HttpResultQueryUserInfo::ParseServiceSettings(const web::json::object& data)
{
    int number;
    wxString text;
    // The JSON name and the settings constant can differ, as with "isWelmsg" and isWelcome here,
    // so check both when adding a field.
    if (ReadSetting(data, "isWelmsg", UserSettings::isWelcome, number))
        info_.SetIsWelmsg(number);
    if (ReadSetting(data, "welmsg", UserSettings::welmsg, text))
        info_.SetWelcome(text);
    if (ReadSetting(data, "isBusymsg", UserSettings::isBusy, number))
        info_.SetIsBusymsg(number);
    if (ReadSetting(data, "busymsg", UserSettings::busymsg, text))
        info_.SetBusyNote(text);
    if (ReadSetting(data, "isAwaymsg", UserSettings::isAway, number))
        info_.SetIsAwaymsg(number);
    if (ReadSetting(data, "awaymsg", UserSettings::awaymsg, text))
        info_.SetAwayNote(text);
    if (ReadSetting(data, "serviceTotal", UserSettings::serviceTotal, number))
        info_.SetBusyPeopleCount(number);
    if (ReadSetting(data, "isAskAbout", UserSettings::isAskAbout, number))
        info_.SetIsAskAbout(number);
}

void HttpResultQueryUserInfo::ParseRest(const web::json::object& data)
{
    int number;
    wxString text;
    if (Parse(data, "userRoletype", number))
        info_.SetRoleType(number);
    if (ReadSetting(data, "isEsc", UserSettings::isEscClose, number))
        info_.SetIsEscClose(number);
    if (Parse(data, "passportUid", text))
        info_.SetUserId(text);
    if (ReadSetting(data, "remindType", UserSettings::isRemindType, number))
        info_.SetRemindType(number);
    // Only 1 turns the switch on; 0, 2 or another number turns it off. Without the field the
    // switch stays as it was.
    if (Parse(data, "isAutoReply", number))
        AutoReplySwitch::Set(number == 1);
}

bool HttpResultQueryUserInfo::ReadSetting(const web::json::object& data, const char* key, const wxString& settingKey,
                                          int& out)
{
    // Leaving before the write keeps the stored setting when the reply does not carry the field.
    if (!Parse(data, key, out))
        return false;
    // Settings take text: a "changeBusyMinutes" of 10 is stored as "10", while the caller gets the
    // number 10.
    UserSettings::Instance()->SetSetting(settingKey, wxString::Format("%d", out));
    return true;
}

// The type of `out` picks the overload; text is stored unformatted.
bool HttpResultQueryUserInfo::ReadSetting(const web::json::object& data, const char* key, const wxString& settingKey,
                                          wxString& out)
{
    if (!Parse(data, key, out))
        return false;
    UserSettings::Instance()->SetSetting(settingKey, out);
    return true;
}
