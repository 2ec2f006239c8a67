#pragma once

#include <cpprest/json.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "Message.h"

// Turns one element of a history reply into a `Message`. The plain and keyword history
// write "createtime" as local text; the diff-message replies write it as milliseconds since
// 1970 (UTC) and add the sequence id, the message id and the subject.
class HistoryMessageReader
{
public:
    // `ownJid` decides the direction: sent exactly when the sender's JID is it, letter case
    // included.
    explicit HistoryMessageReader(wxString ownJid) : ownJid_(std::move(ownJid)) {}
    // Reads the current user's JID from the user registry.
    static HistoryMessageReader ForCurrentUser();

    Message ReadHistory(const web::json::object& element) const;
    Message ReadDiff(const web::json::object& element) const;

    // "%Y-%m-%d %H:%M:%S" in local time, the whole text; anything else is the invalid time.
    static wxDateTime ParseLocalTime(const wxString& text);

private:
    struct Party
    {
        wxString jid;
        wxString nickName;
        int idType = 0;
    };

    static Party ReadParty(const web::json::object& element, const char* key);
    Message Build(const Party& sender, const Party& accepter, const wxString& body, const wxDateTime& time) const;
    static void ApplyParties(Message& message, const Party& sender, const Party& accepter);

    wxString ownJid_;
};
