/*
 * Answers the chat-history requests straight from the data set's messages. Install registers one
 * handler per path; each picks pointers to the matching messages, by one peer or by a pair, and
 * renders them as JSON. The group and personal handlers also narrow the choice with Filtered and
 * then either count pages or cut one out, while DiffMessages selects by sequence id. Nothing is
 * sorted, so "newest" means last in data.history, which has to be stored oldest first. No state is
 * kept between requests.
 */
#include "HistoryReplies.h"

#include <algorithm>
#include <ctime>

#include "PlatformEnvelope.h"

namespace
{
using web::json::value;

// Shared by PageCount and Page, so both cut the history alike when "maxRow" is missing or
// unreadable.
const int HistoryDefaultRows = 60;

// Text without a leading number, or with one too large for int, makes stoi throw and yields the
// fallback. Trailing characters are ignored: "12abc" reads as 12.
int HistoryNumber(const std::string& text, int fallback)
{
    try
    {
        return text.empty() ? fallback : std::stoi(text);
    }
    catch (const std::exception&)
    {
        return fallback;
    }
}

// As HistoryNumber, but 64 bits wide for sequence ids.
long long HistorySeq(const std::string& text, long long fallback)
{
    try
    {
        return text.empty() ? fallback : std::stoll(text);
    }
    catch (const std::exception&)
    {
        return fallback;
    }
}

// Drops the milliseconds and writes UTC: 1500 becomes "1970-01-01 00:00:01". The zero-padded
// fields, largest unit first, are what lets Filtered compare times as strings.
std::string HistoryTimeText(std::int64_t millis)
{
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}
}

// The handlers capture the data set by reference and run later, on the listener's threads. As
// defaults they give way to any reply a test sets for the same path.
void HistoryReplies::Install(HttpTestServer& imServer, const TestDataSet& data)
{
    imServer.SetDefaultHandler("im/chatMessage/getGroupMessagePageCount",
                               [&data](const RecordedRequest& request) { return GroupPageCount(data, request); });
    imServer.SetDefaultHandler("im/chatMessage/queryGroupMessage",
                               [&data](const RecordedRequest& request) { return GroupPage(data, request); });
    imServer.SetDefaultHandler("im/chatMessage/getMessagePageCount",
                               [&data](const RecordedRequest& request) { return PersonalPageCount(data, request); });
    imServer.SetDefaultHandler("im/chatMessage/queryMessage",
                               [&data](const RecordedRequest& request) { return PersonalPage(data, request); });
    imServer.SetDefaultHandler("im/chatMessage/queryDiffMessage",
                               [&data](const RecordedRequest& request) { return DiffMessages(data, request); });
}

// Uses the same selection as GroupPage, so the count fits the pages served.
CannedReply HistoryReplies::GroupPageCount(const TestDataSet& data, const RecordedRequest& request)
{
    return PageCount(Filtered(WithPeer(data, request.Field("userjid")), request), request);
}

CannedReply HistoryReplies::GroupPage(const TestDataSet& data, const RecordedRequest& request)
{
    return Page(data, Filtered(WithPeer(data, request.Field("userjid")), request), request);
}

CannedReply HistoryReplies::PersonalPageCount(const TestDataSet& data, const RecordedRequest& request)
{
    return PageCount(Filtered(Between(data, request.Field("userjid1"), request.Field("userjid2")), request), request);
}

CannedReply HistoryReplies::PersonalPage(const TestDataSet& data, const RecordedRequest& request)
{
    return Page(data, Filtered(Between(data, request.Field("userjid1"), request.Field("userjid2")), request), request);
}

CannedReply HistoryReplies::DiffMessages(const TestDataSet& data, const RecordedRequest& request)
{
    const Messages all = WithPeer(data, request.Field("userJid"));
    // A negative count is raised to 0 before the cast; cast directly, -1 would become a huge
    // size_t and select everything.
    const size_t maxCount = static_cast<size_t>(std::max(0, HistoryNumber(request.Field("maxCount"), 20)));
    Messages chosen;
    // The field's presence decides, not its value: an empty "beginSeq" takes the other branch and
    // counts as 0.
    if (!request.HasField("beginSeq"))
    {
        chosen.assign(all.end() - static_cast<long>(std::min(maxCount, all.size())), all.end());
    }
    else
    {
        const long long begin = HistorySeq(request.Field("beginSeq"), 0);
        // A missing "endSeq" becomes -1, and any negative end means no upper limit.
        const long long end = HistorySeq(request.Field("endSeq"), -1);
        Messages after;
        for (const TestHistoryMessage* message : all)
        {
            // The start is exclusive and the end inclusive: begin 5 and end 8 keep 6, 7 and 8.
            if (message->seq > begin && (end < 0 || message->seq <= end))
                after.push_back(message);
        }
        // With 6, 7 and 8 left and a "maxCount" of 2, the plain request gets 6 and 7, the reverse
        // one 7 and 8. Both stay in stored order; "isReverse" changes which end is taken, not the
        // direction.
        const size_t count = std::min(maxCount, after.size());
        if (request.Field("isReverse") == "1")
            chosen.assign(after.end() - static_cast<long>(count), after.end());
        else
            chosen.assign(after.begin(), after.begin() + static_cast<long>(count));
    }
    value results = value::array();
    // Indexing a JSON array at its own size appends an element.
    for (const TestHistoryMessage* message : chosen)
        results[results.size()] = DiffEntry(data, *message);
    value page = value::object();
    page["results"] = results;
    return CannedReply::Envelope(200, page);
}

HistoryReplies::Messages HistoryReplies::WithPeer(const TestDataSet& data, const std::string& peer)
{
    Messages messages;
    for (const TestHistoryMessage& message : data.history)
    {
        // Without the check for an empty peer, a request lacking the field would match messages
        // whose sender or accepter is empty.
        if (!peer.empty() && (message.senderJid == peer || message.accepterJid == peer))
            messages.push_back(&message);
    }
    return messages;
}

HistoryReplies::Messages HistoryReplies::Between(const TestDataSet& data, const std::string& first,
                                                 const std::string& second)
{
    Messages messages;
    for (const TestHistoryMessage& message : data.history)
    {
        // Either of the two may be the sender, so the order of the arguments does not matter.
        if ((message.senderJid == first && message.accepterJid == second) ||
            (message.senderJid == second && message.accepterJid == first))
            messages.push_back(&message);
    }
    return messages;
}

// An absent or empty criterion lets every message through. The keyword is a case-sensitive
// substring of the body, and the order of the messages is kept, which Page relies on.
HistoryReplies::Messages HistoryReplies::Filtered(const Messages& messages, const RecordedRequest& request)
{
    const std::string keyword = request.Field("keyWord");
    const std::string beginTime = request.Field("beginTime");
    Messages kept;
    for (const TestHistoryMessage* message : messages)
    {
        if (!keyword.empty() && message->body.find(keyword) == std::string::npos)
            continue;
        // The texts sort as the times they write.
        if (!beginTime.empty() && HistoryTimeText(message->createMillis) < beginTime)
            continue;
        kept.push_back(message);
    }
    return kept;
}

CannedReply HistoryReplies::PageCount(const Messages& messages, const RecordedRequest& request)
{
    // At least one row, since the page count divides by it.
    const int rows = std::max(1, HistoryNumber(request.Field("maxRow"), HistoryDefaultRows));
    const int total = static_cast<int>(messages.size());
    // Rounds up: 61 messages at 60 rows give (61 + 59) / 60 = 2 pages, and no messages give 0.
    value envelope = PlatformEnvelope::Make(200, value::number((total + rows - 1) / rows), std::string());
    envelope["total"] = value::number(total);
    return CannedReply::Json(envelope);
}

CannedReply HistoryReplies::Page(const TestDataSet& data, const Messages& messages, const RecordedRequest& request)
{
    const long rows = std::max(1, HistoryNumber(request.Field("maxRow"), HistoryDefaultRows));
    const long page = std::max(0, HistoryNumber(request.Field("nowPage"), 0));
    const long total = static_cast<long>(messages.size());
    // Pages are counted back from the end. With 130 messages and 60 rows, page 0 is [70, 130),
    // page 1 is [10, 70) and page 2 the remaining [0, 10). For page 3 the end would be -50;
    // clamped to 0 it gives an empty page.
    const long end = std::max(0L, total - page * rows);
    const long begin = std::max(0L, end - rows);
    value results = value::array();
    for (long i = begin; i < end; ++i)
        results[results.size()] = HistoryEntry(data, *messages[static_cast<size_t>(i)]);
    value reply = value::object();
    reply["results"] = results;
    return CannedReply::Envelope(200, reply);
}

// A jid that is not among the users still gets an object, with "userjid" alone. If several users
// share a jid, the last one's details stand.
web::json::value HistoryReplies::Party(const TestDataSet& data, const std::string& jid)
{
    value party = value::object();
    party["userjid"] = value::string(jid);
    for (const TestUserDetails& user : data.users)
    {
        if (user.jid == jid)
        {
            party["nickname"] = value::string(user.nickName);
            party["idtype"] = value::number(user.idType);
        }
    }
    return party;
}

// Here "createtime" is formatted text; DiffEntry sends the same moment as a number of
// milliseconds.
web::json::value HistoryReplies::HistoryEntry(const TestDataSet& data, const TestHistoryMessage& message)
{
    value entry = value::object();
    entry["sender"] = Party(data, message.senderJid);
    entry["accepter"] = Party(data, message.accepterJid);
    entry["message"] = value::string(message.body);
    entry["createtime"] = value::string(HistoryTimeText(message.createMillis));
    return entry;
}

web::json::value HistoryReplies::DiffEntry(const TestDataSet& data, const TestHistoryMessage& message)
{
    value entry = value::object();
    entry["sender"] = Party(data, message.senderJid);
    entry["accepter"] = Party(data, message.accepterJid);
    entry["message"] = value::string(message.body);
    entry["createtime"] = value::number(message.createMillis);
    // The cast selects the 64-bit integer overload of number.
    entry["seq"] = value::number(static_cast<int64_t>(message.seq));
    entry["msgId"] = value::string(message.msgId);
    // The field is left out, not sent empty, when a message has no subject.
    if (!message.subject.empty())
        entry["msgSubject"] = value::string(message.subject);
    return entry;
}
