#pragma once

#include "CannedReply.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The platform's default answers, computed from the data set.
class PlatformReplies
{
public:
    // "phone_login" on the platform server: the whole reply is the login state; success sets
    // the account's login cookie.
    static CannedReply PhoneLogin(const TestDataSet& data, const RecordedRequest& request);
    // "im/thrift/loginSeller" on the IM server: the account of the login cookie, or the
    // cookie-invalid code 505.
    static CannedReply SellerLogin(const TestDataSet& data, const RecordedRequest& request, int xmppPort);
    // "im/getIps": the XMPP address.
    static CannedReply ServerIps(int xmppPort);
    // "im/friends/getAllFriendsInfo".
    static CannedReply AllFriends(const TestDataSet& data);

private:
    static web::json::value Team(const TestAccount& account);
};
