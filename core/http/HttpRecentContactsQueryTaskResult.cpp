/*
 * Reads a page of contacts and the server's list time out of the reply's "data". ParseData handles
 * the time first, then turns each array element into a contact through ParseContact, which sets
 * only the fields it could read. Results are appended, so parsing a second reply with the same
 * object extends the list.
 */
#include "HttpRecentContactsQueryTaskResult.h"

#include "ReadJsonField.h"

namespace
{
// Times of the server are milliseconds since 1970-01-01 00:00 UTC.
wxDateTime FromMilliseconds(wxLongLongNative milliseconds)
{
    // The wxLongLong constructor counts milliseconds, while the time_t one counts seconds: 1000
    // here means one second after the epoch.
    return wxDateTime(wxLongLong(milliseconds.GetValue()));
}
}

void HttpRecentContactsQueryTaskResult::ParseData(const web::json::value& data)
{
    const web::json::object& object = data.as_object();
    wxLongLongNative latest;
    if (ReadJsonField(object, "latestUpdateTime", latest))
        latestUpdateTime_ = FromMilliseconds(latest);
    const auto contacts = object.find("contacts");
    // A reply without contacts is valid and keeps the time read above; a "contacts" member that is
    // not an array throws below.
    if (contacts == object.end())
        return;
    for (const web::json::value& contact : contacts->second.as_array())
        contacts_.push_back(ParseContact(contact.as_object()));
}

ContactUserInfo HttpRecentContactsQueryTaskResult::ParseContact(const web::json::object& object)
{
    ContactUserInfo contact;
    wxString text;
    if (ReadJsonField(object, "userjid", text))
        contact.SetUserJid(text);
    if (ReadJsonField(object, "nickname", text))
        contact.SetNickName(text);
    if (ReadJsonField(object, "senderjid", text))
        contact.SetLastChatSenderJid(text);
    if (ReadJsonField(object, "message", text))
        contact.SetLastChatContent(DecodeEntities(text));
    if (ReadJsonField(object, "messageId", text))
        contact.SetMessageId(DecodeEntities(text));
    // Shared by the sequence number and the time, which in milliseconds is too large for a 32-bit
    // int.
    wxLongLongNative number;
    if (ReadJsonField(object, "seq", number))
        contact.SetSeqId(wxLongLong(number.GetValue()));
    int value = 0;
    if (ReadJsonField(object, "starMark", value))
        contact.SetStarMark(value);
    if (ReadJsonField(object, "lasttime", number))
        contact.SetLastChatTime(FromMilliseconds(number));
    if (ReadJsonField(object, "idType", value))
        contact.SetIdType(value);
    return contact;
}

wxString HttpRecentContactsQueryTaskResult::DecodeEntities(wxString text)
{
    text.Replace("&lt;", "<");
    text.Replace("&gt;", ">");
    text.Replace("&apos;", "'");
    text.Replace("&quot;", "\"");
    text.Replace("&amp;", "&");
    return text;
}
