#pragma once

#include "CannedReply.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The platform's default answers, computed from the data set.
class PlatformReplies
{
public:
    // "phone_login" on the platform server: the whole reply is the login state; success sets
    // the account's login cookie. Unknown, locked and wrong-password accounts are refused; an
    // account with a captcha is refused until the form carries it, with the picture's address
    // `captchaUrl`.
    static CannedReply PhoneLogin(const TestDataSet& data, const RecordedRequest& request,
                                  const std::string& captchaUrl);
    // The captcha picture.
    static CannedReply Captcha();
    // "im/thrift/loginSeller" on the IM server: the account of the login cookie, or the
    // cookie-invalid code 505. The XMPP server is 127.0.0.1 at `xmppPort`.
    static CannedReply SellerLogin(const TestDataSet& data, const RecordedRequest& request, int xmppPort);
    // "im/getIps": the XMPP address.
    static CannedReply ServerIps();
    // "im/friends/getAllFriendsInfo".
    static CannedReply AllFriends(const TestDataSet& data);

private:
    static CannedReply CaptchaRequired(const TestAccount& account, const std::string& given,
                                       const std::string& captchaUrl);
    static web::json::value Team(const TestAccount& account);
};
