/*
 * Logs in to the simulated platform in two steps and checks what the client reads from each reply.
 * The phone login yields a cookie, which then has to accompany the seller login; without it the
 * response code is 505 and the parser does not report success. Expected values come from the first
 * account in the platform's own data.
 */
#include <gtest/gtest.h>

#include "HttpResultHttpLogin.h"
#include "HttpResultPhoneLogin.h"
#include "IMHttpRequestTaskResult.h"
#include "PlatformFixture.h"

namespace
{
class PlatformLoginTest : public PlatformFixture
{
protected:
    // Bound while the fixture is constructed, before SetUp runs; platform is a base class member
    // and therefore already exists.
    const TestAccount& account = platform.GetData().accounts.front();
};
}

TEST_F(PlatformLoginTest, PhoneLoginCookieOpensTheSellerLogin)
{
    HttpMessage phoneLogin(MSG_PHONE_LOGIN);
    phoneLogin.SetServerType(SERVER_KORVEX);
    phoneLogin.SetAddress("phone_login");
    phoneLogin.AddParam("phone_number", wxString::FromUTF8(account.userName), true);
    phoneLogin.AddParam("password", wxString::FromUTF8(account.password), true);
    phoneLogin.AddParam("captcha", "", true);
    // The message gets a raw pointer and the test does not delete it; the parser is read while the
    // message is still in scope.
    auto* phoneReply = new HttpResultPhoneLogin;
    phoneLogin.SetMsgResult(phoneReply);
    ASSERT_FALSE(Send(phoneLogin)->IsError());
    EXPECT_EQ(phoneReply->GetStatus(), 1);
    // Cuts off whatever follows the first semicolon: from "a=b; Path=/" the string "a=b" remains.
    const wxString cookie = phoneReply->GetCookie().BeforeFirst(';');
    EXPECT_EQ(cookie.utf8_string(), account.cookie);

    HttpMessage sellerLogin(MSG_SELLER_LOGIN);
    sellerLogin.SetAddress("im/thrift/loginSeller");
    sellerLogin.AddParam("type", "2", true);
    auto* sellerReply = new HttpResultHttpLogin;
    sellerLogin.SetMsgResult(sellerReply);
    const auto result = Send(sellerLogin, cookie);
    const auto* im = dynamic_cast<const IMHttpRequestTaskResult*>(result.get());
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->GetResponseCode(), 200);
    ASSERT_TRUE(sellerReply->IsHttpOk());
    const HttpLoginUserInfo info = sellerReply->GetHttpLoginUserInfo();
    EXPECT_EQ(info.GetUserJid().utf8_string(), account.jid);
    EXPECT_EQ(info.GetPassword().utf8_string(), account.xmppPassword);
    EXPECT_EQ(info.GetIMToken().utf8_string(), account.imToken);
    EXPECT_EQ(info.GetToken().utf8_string(), account.token);
    ASSERT_EQ(info.GetTeams().size(), 1u);
    // The parsed team has one user more than the account's member list.
    EXPECT_EQ(info.GetTeams()[0].GetTeamUsers().size(), account.teams[0].members.size() + 1);

    const auto request = platform.GetIMServer().WaitForRequest("im/thrift/loginSeller");
    ASSERT_TRUE(request);
    // The test adds just the type; the client supplies the api-version and the closing ampersand.
    EXPECT_EQ(request->body, "type=2&api-version=2&");
}

TEST_F(PlatformLoginTest, SellerLoginWithoutCookieIsRefusedWithoutParsing)
{
    HttpMessage sellerLogin(MSG_SELLER_LOGIN);
    sellerLogin.SetAddress("im/thrift/loginSeller");
    auto* sellerReply = new HttpResultHttpLogin;
    sellerLogin.SetMsgResult(sellerReply);
    const auto result = Send(sellerLogin);
    const auto* im = dynamic_cast<const IMHttpRequestTaskResult*>(result.get());
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->GetResponseCode(), 505);
    EXPECT_FALSE(sellerReply->IsHttpOk());
}
