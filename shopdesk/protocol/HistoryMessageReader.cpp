/*
 * Turns two shapes of JSON history element into messages. Both paths read the two parties, let
 * Build make the message and then set names and id types through ApplyParties. They differ in the
 * time, a local text in one and a count of milliseconds in the other, and ReadDiff adds the
 * sequence number, uid and subject. The direction rests on the own jid given when the reader is
 * made.
 */
#include "protocol/HistoryMessageReader.h"

#include <string>

#include "AccountKind.h"
#include "IMsgResult.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "protocol/ReplyJson.h"

HistoryMessageReader HistoryMessageReader::ForCurrentUser()
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    // With no current user the own jid is empty, and Build then marks every message as received.
    return HistoryMessageReader(user ? user->GetUserJid() : wxString());
}

Message HistoryMessageReader::ReadHistory(const web::json::object& element) const
{
    const Party sender = ReadParty(element, "sender");
    const Party accepter = ReadParty(element, "accepter");
    Message message = Build(sender, accepter, ReplyJson::Text(element, "message"),
                            ParseLocalTime(ReplyJson::Text(element, "createtime")));
    ApplyParties(message, sender, accepter);
    return message;
}

Message HistoryMessageReader::ReadDiff(const web::json::object& element) const
{
    const Party sender = ReadParty(element, "sender");
    const Party accepter = ReadParty(element, "accepter");
    wxDateTime time;
    wxLongLongNative millis;
    // The count runs from 1970 in UTC; when it cannot be read, the time stays invalid instead of
    // becoming 1970.
    if (IMsgResult::Parse(element, "createtime", millis))
        time = wxDateTime(wxLongLong(millis.GetValue()));
    Message message = Build(sender, accepter, ReplyJson::Text(element, "message"), time);
    wxLongLongNative seq;
    // An unreadable number gives an empty id, which stays distinct from a real 0.
    message.SetSeqId(IMsgResult::Parse(element, "seq", seq) ? wxString(std::to_string(seq.GetValue())) : wxString());
    message.SetUid(ReplyJson::Text(element, "msgId"));
    message.SetSubject(ReplyJson::Text(element, "msgSubject"));
    ApplyParties(message, sender, accepter);
    return message;
}

wxDateTime HistoryMessageReader::ParseLocalTime(const wxString& text)
{
    wxDateTime time;
    wxString::const_iterator end;
    // ParseFormat accepts text with a remainder, so the end is checked too: "2024-05-01 10:20:30"
    // passes, while the same text followed by ".5" gives an invalid time.
    if (!time.ParseFormat(text, "%Y-%m-%d %H:%M:%S", &end) || end != text.end())
        return wxDateTime();
    return time;
}

HistoryMessageReader::Party HistoryMessageReader::ReadParty(const web::json::object& element, const char* key)
{
    Party party;
    const auto found = element.find(key);
    // A party of another kind counts as absent, like any member of the wrong kind.
    if (found == element.end() || !found->second.is_object())
        return party;
    const web::json::object& fields = found->second.as_object();
    party.jid = ReplyJson::Text(fields, "userjid");
    party.nickName = ReplyJson::Text(fields, "nickname");
    party.idType = ReplyJson::Integer(fields, "idtype");
    return party;
}

Message HistoryMessageReader::Build(const Party& sender, const Party& accepter, const wxString& body,
                                    const wxDateTime& time) const
{
    // Without the empty check, a missing sender jid would equal an empty own jid and count as
    // sent.
    const bool sent = !ownJid_.empty() && sender.jid == ownJid_;
    Message message = Message::Create(sent ? Message::Sent : Message::Received, sender.jid, accepter.jid, body, time,
                                      true);
    // The id types come from the parties because the message gets its own only later, in
    // ApplyParties; a buyer on either side is enough.
    if (message.GetIsIllegalLink() && (sender.idType == AccountKind::Buyer || accepter.idType == AccountKind::Buyer))
        message.ReParseIllegalLink(body);
    return message;
}

void HistoryMessageReader::ApplyParties(Message& message, const Party& sender, const Party& accepter)
{
    message.SetFromNickName(sender.nickName);
    message.SetFromIdType(sender.idType);
    message.SetToNickName(accepter.nickName);
    message.SetToIdType(accepter.idType);
}
