/*
 * Converts between a map of JID to status and a JSON array of two-member objects. Parase hands
 * each complete entry to Add, and To walks the same map, so text that is read and written again
 * comes out in JID order with one entry per JID.
 */
#include "IQNoticeDataBlackList.h"

#include "ReadJsonField.h"

namespace
{
const char* const UserJidKey = "userJid";
const char* const StatusKey = "status";
}

wxString IQNoticeDataBlackList::To() const
{
    // The array starts with one null slot per entry, so every index written in the loop already
    // exists.
    web::json::value list = web::json::value::array(entries_.size());
    size_t index = 0;
    for (const auto& [userJid, status] : entries_)
    {
        web::json::value entry = web::json::value::object();
        entry[UserJidKey] = web::json::value::string(userJid.utf8_string());
        entry[StatusKey] = web::json::value::string(status.utf8_string());
        list[index++] = entry;
    }
    return wxString::FromUTF8(list.serialize());
}

void IQNoticeDataBlackList::Parase(const web::json::value& value)
{
    for (const web::json::value& element : value.as_array())
    {
        // as_object throws for an element of another kind: the parse ends there.
        const web::json::object& entry = element.as_object();
        wxString userJid;
        wxString status;
        if (!ReadJsonField(entry, UserJidKey, userJid) || !ReadJsonField(entry, StatusKey, status))
            return;
        Add(userJid, status);
    }
}

void IQNoticeDataBlackList::Add(const wxString& userJid, wxString status)
{
    entries_.emplace(userJid, std::move(status));
}
