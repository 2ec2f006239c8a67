/*
 * Checks the login requests for the platform and for the IM server, from the exact text that is
 * sent to the result that is read back. The first two tests call the factory directly and compare
 * path and body without sending anything. The others run whole tasks against the local servers,
 * then look at the recorded request and at the task's result, cast to its concrete type. The
 * account type, the proxy choice and whether a name is given decide which request is built.
 */
#include <gtest/gtest.h>

#include "Encryptor.h"
#include "HttpKfUserLoginTask.h"
#include "HttpKfUserLoginTaskResult.h"
#include "KorvexUserLoginFactory.h"
#include "KorvexUserLoginTask.h"
#include "KorvexUserLoginTaskResult.h"
#include "PlatformFixture.h"

namespace
{
LoginUserInfo Seller(const std::string& name, const std::string& password)
{
    LoginUserInfo user;
    user.SetType(IM_TYPE_SELLER);
    user.SetUserName(wxString::FromUTF8(name));
    user.SetPassword(wxString::FromUTF8(password));
    return user;
}

// Expected bodies need the same escaping as the real ones; this form also escapes characters such
// as & and =, which would otherwise split a value.
wxString LoginTasksEncoded(const wxString& text)
{
    return wxString::FromUTF8(web::uri::encode_data_string(text.utf8_string()));
}

class LoginTasksTest : public PlatformFixture
{
protected:
    // End waits for the reply that Run asked for, so the limit has to be set before Run. It keeps
    // a lost reply from holding the test for long.
    std::unique_ptr<UserTaskResultBase> RunTask(HttpUserTaskBase& task)
    {
        task.SetTimeout(std::chrono::seconds(10));
        task.Run();
        return task.End();
    }

    // Refers into the data of platform, a member of the base class and so constructed earlier.
    const TestAccount& account = platform.GetData().accounts.front();
};
}

TEST_F(LoginTasksTest, OnlySellersHaveAPlatformLoginRequest)
{
    const LoginUserInfo user = Seller("a b", "p&w");
    // Other types still get a factory and not null. POST is reported for them as well, so the
    // empty path and body are the sign that there is nothing to send.
    for (IMType type : {IM_TYPE_UNKNOWN, IM_TYPE_SERVICE_STAFF})
    {
        const auto factory = KorvexUserLoginFactory::Create(type, true);
        EXPECT_EQ(factory->GetMethod(), L"POST");
        EXPECT_EQ(factory->BuildPathQueryFragment(user), "");
        EXPECT_EQ(factory->BuildBody(user), "");
    }
    const auto direct = KorvexUserLoginFactory::Create(IM_TYPE_SELLER, false);
    EXPECT_EQ(direct->BuildPathQueryFragment(user), "/phone_login");
    // Values are percent-encoded: "a b" becomes a%20b and "p&w" becomes p%26w, without which the
    // password would end at the ampersand.
    EXPECT_EQ(direct->BuildBody(user), "phone_number=a%20b&password=p%26w&for_type=im&device=win&v=1&");

    LoginUserInfo withCaptcha = user;
    withCaptcha.SetRequiresCaptcha(true);
    withCaptcha.SetCaptcha("x y");
    // The captcha fields appear once a captcha is required, and captcha_keywords is then sent even
    // though it is empty.
    EXPECT_EQ(direct->BuildBody(withCaptcha),
              "phone_number=a%20b&password=p%26w&captcha=x%20y&captcha_keywords=&for_type=im&device=win&v=1&");
}

TEST_F(LoginTasksTest, ProxiedSellerLoginEncryptsEveryValue)
{
    LoginUserInfo user = Seller("13800000001", "pw");
    user.SetRequiresCaptcha(true);
    user.SetCaptcha("c1");
    user.SetCaptcha_keywords("k1");
    const auto factory = KorvexUserLoginFactory::Create(IM_TYPE_SELLER, true);
    EXPECT_EQ(factory->BuildPathQueryFragment(user), "/im/proxy/post");
    // Each params value is encrypted first and percent-encoded afterwards, while proxyUrl is just
    // encoded. Comparing whole bodies works as long as EncryptText gives the same output for the
    // same input.
    const wxString expected = "proxyUrl=" + LoginTasksEncoded(platform.GetKorvexServer().GetAddress() + "/phone_login") + "&" +
                              "params[phone_number]=" + LoginTasksEncoded(Encryptor::EncryptText("13800000001")) + "&" +
                              "params[password]=" + LoginTasksEncoded(Encryptor::EncryptText("pw")) + "&" +
                              "params[captcha]=" + LoginTasksEncoded(Encryptor::EncryptText("c1")) + "&" +
                              "params[captcha_keywords]=" + LoginTasksEncoded(Encryptor::EncryptText("k1")) + "&" +
                              "api-version=2&";
    EXPECT_EQ(factory->BuildBody(user), expected);
}

TEST_F(LoginTasksTest, PlatformLoginTaskHandsTheCookieToTheAccount)
{
    LoginUserInfo user = Seller(account.userName, account.password);
    user.SetCookie("old=1");
    // The task receives a pointer and writes the new cookie through it, so the user has to outlive
    // the task.
    KorvexUserLoginTask task(&user, false);
    const auto result = RunTask(task);

    const auto* reply = dynamic_cast<const KorvexUserLoginTaskResult*>(result.get());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetStatus(), 1);
    EXPECT_EQ(reply->GetVerificationPhone().utf8_string(), account.userName);
    // Compares the part before the first semicolon, because cookie attributes may follow it.
    EXPECT_EQ(user.GetCookie().BeforeFirst(';').utf8_string(), account.cookie);
    const auto request = platform.GetKorvexServer().WaitForRequest("phone_login");
    ASSERT_TRUE(request);
    // The request went out with the cookie the user held before, which the reply then replaced.
    EXPECT_EQ(request->Header("Cookie"), "old=1");

    LoginUserInfo stranger = Seller("nobody", "x");
    KorvexUserLoginTask refused(&stranger, false);
    const auto refusal = RunTask(refused);
    const auto* refusedReply = dynamic_cast<const KorvexUserLoginTaskResult*>(refusal.get());
    ASSERT_NE(refusedReply, nullptr);
    // A refusal is a normal result with status 0, not an exception result. Key 1 is the number the
    // phone login table pairs with seller_not_exist.
    EXPECT_EQ(refusedReply->GetStatus(), 0);
    EXPECT_EQ(refusedReply->GetErrorKey(), 1);
    EXPECT_FALSE(refusedReply->GetLoginNeedCaptcha());
}

TEST_F(LoginTasksTest, StaffLoginSendsNameAndPasswordAndReadsTheTeams)
{
    // The first value turns up below as im_token in the query, so the login has to come before the
    // task is run.
    LogIn("im-1", "pt");
    // Here team is an array whose entries have role, roleid and imkfs, unlike the seller reply,
    // where it is an object with qxshop and subaccounts.
    web::json::value data = web::json::value::parse(R"({
        "idtype": 3, "userjid": "kf1@im.korvex.test", "userpass": "xp", "port": "5222", "haslogin": true,
        "systemtime": "2026-03-04 05:06:07", "foreignPersonal": 17, "foreignImport": 9, "twoMinsRemind": 1,
        "team": [{"role": "售前", "roleid": 8, "imkfs": [{"账号名": "kf2", "使用人": "李四", "userjid": "kf2@im.korvex.test"}]}]})");
    platform.GetIMServer().Answer("im/thrift/loginKfUser", CannedReply::Envelope(200, data));
    HttpKfUserLoginTask task(3, "kf 1", "p&1");
    task.SetCookie("c=2");
    const auto result = RunTask(task);

    const auto request = platform.GetIMServer().WaitForRequest("im/thrift/loginKfUser");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query, "im_token=im-1&api-version=2");
    // The name and password are encoded like those of the seller login: "kf 1" becomes kf%201 and
    // "p&1" becomes p%261.
    EXPECT_EQ(request->body, "accountname=kf%201&password=p%261&resource=WindowsDesktop&");
    EXPECT_EQ(request->Header("Cookie"), "c=2");
    const auto* reply = dynamic_cast<const HttpKfUserLoginTaskResult*>(result.get());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetType(), 3);
    const HttpLoginUserInfo info = reply->GetHttpLoginUserInfo();
    EXPECT_EQ(info.GetUserJid(), "kf1@im.korvex.test");
    EXPECT_EQ(info.GetXmppPort(), 5222);
    EXPECT_TRUE(info.GetHasLogin());
    // Sent as the number 17 and read back as text.
    EXPECT_EQ(info.GetForeignPersonal(), "17");
    EXPECT_EQ(info.GetForeignImport(), "9");
    EXPECT_EQ(info.GetIsTwoMinsRemind(), 1);
    EXPECT_EQ(info.GetSystemTime().GetYear(), 2026);
    ASSERT_EQ(info.GetTeams().size(), 1u);
    EXPECT_EQ(info.GetTeams()[0].GetRoleid(), 8);
    ASSERT_EQ(info.GetTeams()[0].GetTeamUsers().size(), 1u);
    EXPECT_EQ(info.GetTeams()[0].GetTeamUsers()[0].GetuserName(), wxString::FromUTF8("李四"));
    // The member takes its group id from roleid of its team, 8 here, where the seller login takes
    // it from foreignGroup.
    EXPECT_EQ(info.GetTeams()[0].GetTeamUsers()[0].GetForeignGroupId(), 8);
}

TEST_F(LoginTasksTest, StaffTaskWithoutNameSendsTheSellerLoginOfItsType)
{
    // The empty name switches to the seller login: the type moves into the query, the body stays
    // empty and "pw" is not sent. As no LogIn came before, the query has no im_token either.
    HttpKfUserLoginTask task(2, "", "pw");
    // The result is dropped, since this test is about the request alone.
    RunTask(task);
    const auto request = platform.GetIMServer().WaitForRequest("im/thrift/loginSeller");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query, "type=2&api-version=2");
    EXPECT_EQ(request->body, "");
}
