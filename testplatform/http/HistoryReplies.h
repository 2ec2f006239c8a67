#pragma once

#include <string>
#include <vector>

#include "CannedReply.h"
#include "HttpTestServer.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The IM server's chat history, answered from the data set's messages.
//
// Pages: "maxRow" messages each, page 0 the newest, each page oldest first; "keyWord" keeps
// the messages containing it, "beginTime" ("%Y-%m-%d %H:%M:%S", UTC here) those not older.
// The page count is "data" and the number of messages "total", beside it in the envelope.
// Diff messages ("im/chatMessage/queryDiffMessage", GET) by sequence id: without "beginSeq"
// the newest "maxCount"; with it those after it (up to "endSeq" when given), the first
// "maxCount" of them, or the last when "isReverse" is "1". A peer without history gets an
// empty list.
class HistoryReplies
{
public:
    // `data` must outlive the server.
    static void Install(HttpTestServer& imServer, const TestDataSet& data);

    static CannedReply GroupPageCount(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply GroupPage(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply PersonalPageCount(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply PersonalPage(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply DiffMessages(const TestDataSet& data, const RecordedRequest& request);

private:
    using Messages = std::vector<const TestHistoryMessage*>;

    // Every message of the peer with anybody (the shop's view of a buyer).
    static Messages WithPeer(const TestDataSet& data, const std::string& peer);
    // The messages between the two.
    static Messages Between(const TestDataSet& data, const std::string& first, const std::string& second);
    static Messages Filtered(const Messages& messages, const RecordedRequest& request);
    static CannedReply PageCount(const Messages& messages, const RecordedRequest& request);
    static CannedReply Page(const TestDataSet& data, const Messages& messages, const RecordedRequest& request);
    static web::json::value Party(const TestDataSet& data, const std::string& jid);
    static web::json::value HistoryEntry(const TestDataSet& data, const TestHistoryMessage& message);
    static web::json::value DiffEntry(const TestDataSet& data, const TestHistoryMessage& message);
};
