/*
 * Runs a whole test platform and talks to it as the client would: form posts to its HTTP servers
 * and a real XMPP session for the chat test. The accounts in the data set decide the answers, so a
 * test that needs a special account edits the data set first and builds the platform from it.
 * Expected values are read from that data and from the running servers, not from fixed ports. The
 * last test joins both sides: a message pushed over XMPP starts a service that an HTTP call then
 * ends.
 */
#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include "CaptchaPicture.h"
#include "ClientConfig.h"
#include "PlatformConfig.h"
#include "TestPlatform.h"
#include "XmppClientHarness.h"

namespace
{
// Posts a form and waits for the JSON answer. An empty cookie sends no Cookie header at all, which
// is how the tests act as a client that is not logged in. Pass setCookie to receive the Set-Cookie
// header; it becomes empty when the reply has none.
web::json::value PostForm(HttpTestServer& server, const std::string& path, const std::string& body,
                          const std::string& cookie = std::string(), std::string* setCookie = nullptr)
{
    web::http::client::http_client client(server.GetAddress());
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri(path);
    if (!cookie.empty())
        request.headers().add("Cookie", cookie);
    request.set_body(std::vector<unsigned char>(body.begin(), body.end()));
    // A body given as bytes would otherwise go out with the library's generic binary content type.
    request.headers().set_content_type("application/x-www-form-urlencoded");
    auto response = client.request(request).get();
    if (setCookie != nullptr)
        *setCookie = response.headers()["Set-Cookie"];
    // The true makes the library parse the body as JSON whatever content type the reply declares.
    return response.extract_json(true).get();
}
}

TEST(TestPlatformTest, WritesAClientConfigurationForItsServers)
{
    TestPlatform platform;
    // The configuration has to be written before it is parsed below. Both im.cfg and platform.cfg
    // are opened by relative name, thus from the working directory.
    platform.WriteClientConfig();
    ClientConfig::Instance()->ParseFile("im.cfg");
    const ClientConfig& config = *ClientConfig::Instance();
    EXPECT_EQ(config.GetIMHttpServer().GetFullServer().utf8_string(), platform.GetIMServer().GetAddress());
    EXPECT_EQ(config.GetKorvexHttpServer().GetFullServer().utf8_string(), platform.GetKorvexServer().GetAddress());
    EXPECT_EQ(config.GetPalmoraImgServer().GetFullServer().utf8_string(), platform.GetImageServer().GetAddress());
    EXPECT_EQ(config.GetFileHttpServer().GetFullServer().utf8_string(), platform.GetFileServer().GetAddress());
    EXPECT_EQ(config.GetIMHttpServer().GetBasePath(), "/");
    EXPECT_EQ(config.GetXmppHost(), "127.0.0.1");
    EXPECT_TRUE(PlatformConfig("platform.cfg").IsValid());
}

TEST(TestPlatformTest, PhoneLoginChecksThePasswordAndSetsTheCookie)
{
    TestPlatform platform;
    const TestAccount& account = platform.GetData().accounts.front();
    std::string cookie;
    web::json::value reply = PostForm(platform.GetKorvexServer(), "/phone_login",
                                      "phone_number=" + account.userName + "&password=" + account.password + "&",
                                      std::string(), &cookie);
    EXPECT_EQ(reply["status"].as_integer(), 1);
    // The header may go on with attributes after the cookie itself, so only its beginning is
    // compared.
    EXPECT_EQ(cookie.substr(0, account.cookie.size()), account.cookie);

    // A wrong password and an unknown phone number both give status 0; only the key in
    // error_result tells them apart.
    reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=" + account.userName + "&password=bad&");
    EXPECT_EQ(reply["status"].as_integer(), 0);
    EXPECT_EQ(reply["error_result"]["key"].as_string(), "failed");
    reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=nobody&password=x&");
    EXPECT_EQ(reply["error_result"]["key"].as_string(), "seller_not_exist");
}

TEST(TestPlatformTest, PhoneLoginRefusesLockedAccountsAndAsksForTheCaptcha)
{
    // Both accounts are copies of the first one and share its password, secret-1. Each login below
    // sends that right password, so a refusal can only come from the lock or the captcha.
    TestDataSet data = TestDataSet::Small();
    TestAccount locked = data.accounts.front();
    locked.userName = "locked";
    locked.locked = true;
    TestAccount guarded = data.accounts.front();
    guarded.userName = "guarded";
    guarded.captcha = "7g2k";
    guarded.captchaKeywords = "kw-1";
    data.accounts = {locked, guarded};
    TestPlatform platform(data);

    web::json::value reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=locked&password=secret-1&");
    EXPECT_EQ(reply["status"].as_integer(), 0);
    EXPECT_EQ(reply["error_result"]["key"].as_string(), "locked");

    // An empty captcha makes the server ask for one. The key is "failed", the same as for a wrong
    // password, so login_need_captcha is what marks the difference.
    reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=guarded&password=secret-1&captcha=&");
    EXPECT_EQ(reply["status"].as_integer(), 0);
    EXPECT_TRUE(reply["login_need_captcha"].as_bool());
    EXPECT_EQ(reply["error_result"]["key"].as_string(), "failed");
    EXPECT_EQ(reply["error_result"]["captcha_keywords"].as_string(), "kw-1");
    const std::string url = reply["error_result"]["captcha_url"].as_string();
    // Searching backwards from position 0 can only match at the start, so this tests that the URL
    // begins with the server's address. It is an assertion because the picture is fetched from
    // that URL next.
    ASSERT_EQ(url.rfind(platform.GetKorvexServer().GetAddress(), 0), 0u);
    web::http::client::http_client client(url);
    const auto picture = client.request(web::http::methods::GET).get().extract_vector().get();
    EXPECT_EQ(std::string(picture.begin(), picture.end()), CaptchaPicture::Png());

    // With a captcha present the answer depends on its text: "x" gives captcha_failed, and "7g2k",
    // the account's own, lets the login through.
    reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=guarded&password=secret-1&captcha=x&");
    EXPECT_EQ(reply["error_result"]["key"].as_string(), "captcha_failed");
    reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=guarded&password=secret-1&captcha=7g2k&");
    EXPECT_EQ(reply["status"].as_integer(), 1);
}

// The form names no account: the cookie alone selects it, and without one the reply has code x505
// and no data field.
TEST(TestPlatformTest, SellerLoginAnswersTheAccountOfTheCookie)
{
    TestPlatform platform;
    const TestAccount& account = platform.GetData().accounts.front();
    web::json::value reply = PostForm(platform.GetIMServer(), "/im/thrift/loginSeller", "type=2&api-version=2&",
                                      account.cookie);
    EXPECT_EQ(reply["responsecode"].as_string(), "x200");
    EXPECT_EQ(reply["data"]["userjid"].as_string(), account.jid);
    EXPECT_EQ(reply["data"]["im_token"].as_string(), account.imToken);
    EXPECT_EQ(reply["data"]["team"]["subaccounts"].size(), account.teams.size());
    EXPECT_EQ(reply["data"]["userpass"].as_string(), account.xmppPassword);
    EXPECT_EQ(reply["data"]["token"].as_string(), account.token);
    EXPECT_EQ(reply["data"]["ips"][0].as_string(), "127.0.0.1");
    // The port travels as a string in this reply, unlike the integer that GetXmppPort returns.
    EXPECT_EQ(reply["data"]["port"].as_string(), std::to_string(platform.GetXmppPort()));
    EXPECT_FALSE(reply["data"]["haslogin"].as_bool());

    reply = PostForm(platform.GetIMServer(), "/im/thrift/loginSeller", "type=2&api-version=2&");
    EXPECT_EQ(reply["responsecode"].as_string(), "x505");
    EXPECT_FALSE(reply.has_field("data"));
}

TEST(TestPlatformTest, SellerLoginSaysWhenTheAccountIsLoggedInElsewhere)
{
    TestDataSet data = TestDataSet::Small();
    // The flag is set before the platform is built from the data; the same request against the
    // unchanged data set answers haslogin with false, as the test above checks.
    data.accounts.front().loggedInElsewhere = true;
    TestPlatform platform(data);
    web::json::value reply = PostForm(platform.GetIMServer(), "/im/thrift/loginSeller", "type=2&",
                                      data.accounts.front().cookie);
    EXPECT_TRUE(reply["data"]["haslogin"].as_bool());
}

TEST(TestPlatformTest, ServerAddressesNameTheXmppServerThatKnowsTheMerchants)
{
    TestPlatform platform;
    // The JID is form-encoded, so %40 stands for its @ sign.
    web::json::value reply = PostForm(platform.GetIMServer(), "/im/getIps", "userJid=shop1%40im.korvex.test&type=2&");
    EXPECT_EQ(reply["data"]["ips"][0].as_string(), "127.0.0.1");
    EXPECT_GT(reply["data"]["retryTimes"].as_integer(), 0);
    EXPECT_NE(platform.GetXmppPort(), 0);
    EXPECT_EQ(platform.GetXmppServer().GetDomain(), TestPlatform::XmppDomain);
}

// A buyer's chat message starts the merchant's service of that buyer, also after the merchant
// ended it, so that ending it again succeeds; a colleague's offer (a message with a subject)
// starts none.
TEST(TestPlatformTest, ABuyersChatMessageStartsAServiceAgainAfterItsEnd)
{
    using namespace std::chrono_literals;
    TestPlatform platform;
    const TestAccount& merchant = platform.GetData().accounts.front();
    XmppClientHarness harness;
    harness.Connect(merchant.jid.substr(0, merchant.jid.find('@')), merchant.xmppPassword, TestPlatform::XmppDomain,
                    "r", static_cast<unsigned short>(platform.GetXmppPort()));
    // Pushing to a user who is not connected fails, so the session must be open before the first
    // message.
    ASSERT_TRUE(harness.WaitForState(CoreXmpp::XmppEngineState::Open));
    const std::string buyer = "walkin@im.korvex.test";
    // Sends the merchant a chat message from the buyer. The sender carries the resource /pc, while
    // the service is looked up below by the bare buyer JID. The assertion leaves only this lambda
    // when it fails, and the test goes on.
    const auto push = [&](const std::string& extra) {
        XmlElement message("message");
        message.SetAttr("type", "chat");
        message.SetAttr("from", buyer + "/pc");
        message.AddChild("body").SetText("在吗");
        if (!extra.empty())
            message.AddChild("subject").SetText(extra);
        ASSERT_TRUE(platform.GetXmppServer().Push(merchant.jid, message));
    };
    // Answers "true" when there was a service to end and "false" when there was none.
    const auto end = [&] {
        return PostForm(platform.GetIMServer(), "/im/serve/endService",
                        "userJid=" + merchant.jid + "&servedJid=" + buyer + "&")["data"]["results"].as_string();
    };

    // A message with a subject must leave the buyer unserved; it comes first, while no service
    // exists that could hide a wrong start.
    push("requestShift");
    EXPECT_FALSE(platform.IsServing(merchant.jid, buyer));
    // The first round starts a service from nothing, the second one after an end. Both must behave
    // alike, and the round number is printed on failure.
    for (int service = 0; service < 2; ++service)
    {
        push(std::string());
        EXPECT_TRUE(platform.IsServing(merchant.jid, buyer)) << service;
        EXPECT_EQ(end(), "true") << service;
        EXPECT_FALSE(platform.IsServing(merchant.jid, buyer)) << service;
    }
    // The second round has already ended the service, so there is nothing left to end.
    EXPECT_EQ(end(), "false");
}
