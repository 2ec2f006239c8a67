#pragma once

#include "CannedReply.h"
#include "HttpTestServer.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The IM server's merchant settings: the distribution among the team, keyword replies,
// notice settings, and the acknowledgements of saving them and the user settings.
class SettingsReplies
{
public:
    // `data` must outlive the server.
    static void Install(HttpTestServer& imServer, const TestDataSet& data);

    static CannedReply ShuntInfo(const TestDataSet& data);
    // The replies of the account the request names by "userjid".
    static CannedReply KeywordReplies(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply NoticeSettings(const TestDataSet& data);
};
