/*
 * Builds JSON answers about users from the data set when a request comes in, so later changes to
 * the data show up. Install binds the paths; the user handlers decode the request's fields, look
 * JIDs up in a shared index and turn the entries into JSON through Details. Only the single-user
 * answer also asks the settings store, whose saved value takes precedence over the data set.
 */
#include "UserReplies.h"

#include <algorithm>
#include <optional>
#include <memory>
#include <sstream>

namespace
{
using web::json::value;

const int UserUnknown = 404;

std::string Field(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto found = fields.find(key);
    // A missing field reads as empty, just like one sent without a value.
    return found == fields.end() ? std::string() : found->second;
}

// The request's fields: the query of a GET, the form body of a POST.
std::map<std::string, std::string> Fields(const RecordedRequest& request)
{
    return RecordedRequest::DecodeForm(request.method == "POST" ? request.body : request.query);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    // Empty parts between separators are kept, one at the end is not: "a,,b" gives "a", "" and
    // "b", while "a,b," gives two parts. Empty text gives none.
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}
}

// `settings` is captured by reference, as `data` is, so it must also live as long as the handlers
// can run.
void UserReplies::Install(HttpTestServer& imServer, const TestDataSet& data, MerchantSettingsStore& settings)
{
    // Both user handlers share this index and keep it alive after Install returns, so what one
    // lookup indexed serves the other.
    auto users = std::make_shared<TestUserIndex>(data);
    imServer.SetDefaultHandler("im/user/userInfo", [users, &settings](const RecordedRequest& request) {
        return UserInfo(*users, settings, request);
    });
    imServer.SetDefaultHandler("im/user/batchUserInfo",
                               [users](const RecordedRequest& request) { return BatchUserInfo(*users, request); });
    imServer.SetDefaultHandler("im/recentContacts", [&data](const RecordedRequest&) { return RecentContacts(data); });
    imServer.SetDefaultHandler("check.json", [](const RecordedRequest&) { return Check(); });
}

// The user's own details answer the auto-reply switch as the user last saved it.
CannedReply UserReplies::UserInfo(TestUserIndex& users, MerchantSettingsStore& settings, const RecordedRequest& request)
{
    // The result points into the data set's own user list and holds only as long as that list is
    // not changed.
    const TestUserDetails* user = users.Find(Field(Fields(request), "userjid"));
    if (user == nullptr)
        return CannedReply::Envelope(UserUnknown, value::object(), "用户不存在");
    value details = Details(*user);
    // Applied after Details, so a saved switch replaces the data set's value, or adds the field
    // where the data set gave none.
    if (const std::optional<int> saved = settings.SavedAutoReply(user->jid))
        details["isAutoReply"] = value::number(*saved);
    return CannedReply::Envelope(200, details);
}

CannedReply UserReplies::BatchUserInfo(TestUserIndex& users, const RecordedRequest& request)
{
    value found = value::array();
    for (const std::string& jid : Split(Field(Fields(request), "userjids"), ','))
    {
        // Answers follow the order of the request, and a JID asked for twice appears twice.
        // Writing at index size() appends to the array.
        if (const TestUserDetails* user = users.Find(jid))
            found[found.size()] = Details(*user);
    }
    return CannedReply::Envelope(200, found);
}

CannedReply UserReplies::RecentContacts(const TestDataSet& data)
{
    value contacts = value::array();
    // Stays 0 for an empty contact list. The maximum is taken over the whole list, so the contacts
    // need not be sorted by time.
    std::int64_t latest = 0;
    for (const TestRecentContact& contact : data.recentContacts)
    {
        contacts[contacts.size()] = Contact(contact);
        latest = std::max(latest, contact.lastTime);
    }
    value list = value::object();
    list["latestUpdateTime"] = value::number(latest);
    list["contacts"] = contacts;
    return CannedReply::Envelope(200, list);
}

CannedReply UserReplies::Check()
{
    return CannedReply::Json(value::object());
}

web::json::value UserReplies::Details(const TestUserDetails& user)
{
    value details = value::object();
    details["userjid"] = value::string(user.jid);
    // The name is what stands before the last "@": "bob@example" gives "bob". Without an "@" the
    // search gives npos and substr keeps the whole text.
    details["username"] = value::string(user.jid.substr(0, user.jid.rfind('@')));
    details["nickname"] = value::string(user.nickName);
    details["signature"] = value::string(user.signature);
    details["idtype"] = value::number(user.idType);
    details["onlinestatus"] = value::number(user.onlineStatus);
    // A negative value means that the data set says nothing about the switch, and the field is
    // then left out instead of being sent as a number.
    if (user.autoReply >= 0)
        details["isAutoReply"] = value::number(user.autoReply);
    return details;
}

web::json::value UserReplies::Contact(const TestRecentContact& contact)
{
    value entry = value::object();
    entry["userjid"] = value::string(contact.jid);
    entry["nickname"] = value::string(contact.nickName);
    entry["senderjid"] = value::string(contact.senderJid);
    entry["message"] = value::string(contact.message);
    entry["messageId"] = value::string(contact.messageId);
    entry["seq"] = value::number(contact.seq);
    entry["starMark"] = value::number(contact.starMark);
    entry["lasttime"] = value::number(contact.lastTime);
    entry["idType"] = value::number(contact.idType);
    return entry;
}
