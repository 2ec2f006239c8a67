#pragma once

#include "CannedReply.h"
#include "HttpTestServer.h"
#include "MerchantSettingsStore.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"
#include "TestUserIndex.h"

// The IM server's answers about users, computed from the data set: user details (one or a
// batch), the recent-contact list and the keep-alive probe.
class UserReplies
{
public:
    // Makes them the default replies of the IM server; `data` must outlive it.
    static void Install(HttpTestServer& imServer, const TestDataSet& data, MerchantSettingsStore& settings);

    // "im/user/userInfo", "userjid" in the query (GET) or the form (POST); 404 for a user the
    // platform does not know.
    static CannedReply UserInfo(TestUserIndex& users, MerchantSettingsStore& settings, const RecordedRequest& request);
    // "im/user/batchUserInfo", "userjids" joined by ","; unknown users are left out.
    static CannedReply BatchUserInfo(TestUserIndex& users, const RecordedRequest& request);
    // "im/recentContacts": the list, stamped with its newest message time.
    static CannedReply RecentContacts(const TestDataSet& data);
    // "/check.json".
    static CannedReply Check();

private:
    static web::json::value Details(const TestUserDetails& user);
    static web::json::value Contact(const TestRecentContact& contact);
};
