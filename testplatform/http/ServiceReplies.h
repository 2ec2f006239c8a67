#pragma once

#include <memory>

#include "CannedReply.h"
#include "HttpTestServer.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"
#include "TestServeRegistry.h"

// The IM server's service operations: served-buyer records, the end of a service (ours:
// "im/serve/endService"), transfers between colleagues, buyer look-ups, friends, star marks,
// the shop allocation and the small acknowledgements (signature, feedback, client report,
// service number, platform messages).
class ServiceReplies
{
public:
    // `data` and `serving` must outlive the server.
    static void Install(HttpTestServer& imServer, const TestDataSet& data, TestServeRegistry& serving);

    // The record of the buyer; null for a buyer the platform has none of.
    static CannedReply ServedInfo(const TestDataSet& data, const RecordedRequest& request);
    // {"results": "true"} once the service ended, "false" for a buyer the user does not serve.
    static CannedReply EndService(TestServeRegistry& serving, const RecordedRequest& request);
    // Status 1 for a colleague of the team, else 0.
    static CannedReply PutShift(const TestDataSet& data, const RecordedRequest& request);
    // "status" "1" moves the buyer to the taking merchant, "0" refuses and changes nothing;
    // a request without a status is answered with status 0.
    static CannedReply TakeShift(TestServeRegistry& serving, const RecordedRequest& request);
    static CannedReply LastDevice(const TestDataSet& data, const RecordedRequest& request);
    // The buyers whose nickname contains the text, or the buyer of the order.
    static CannedReply BuyerLookup(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply ShopAllocation(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply BuyerByUserId(const TestDataSet& data, const RecordedRequest& request);

private:
    static web::json::value SearchEntry(const TestUserDetails& user);
};
