#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include "ClientConfig.h"
#include "PlatformConfig.h"
#include "TestPlatform.h"

namespace
{
web::json::value PostForm(HttpTestServer& server, const std::string& path, const std::string& body,
                          const std::string& cookie = std::string(), std::string* setCookie = nullptr)
{
    web::http::client::http_client client(server.GetAddress());
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri(path);
    if (!cookie.empty())
        request.headers().add("Cookie", cookie);
    request.set_body(body, "application/x-www-form-urlencoded");
    auto response = client.request(request).get();
    if (setCookie != nullptr)
        *setCookie = response.headers()["Set-Cookie"];
    return response.extract_json(true).get();
}
}

TEST(TestPlatformTest, WritesAClientConfigurationForItsServers)
{
    TestPlatform platform;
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
    EXPECT_EQ(cookie.substr(0, account.cookie.size()), account.cookie);

    reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=" + account.userName + "&password=bad&");
    EXPECT_EQ(reply["status"].as_integer(), 0);
    EXPECT_EQ(reply["error_result"]["key"].as_string(), "failed");
    reply = PostForm(platform.GetKorvexServer(), "/phone_login", "phone_number=nobody&password=x&");
    EXPECT_EQ(reply["error_result"]["key"].as_string(), "seller_not_exist");
}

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

    reply = PostForm(platform.GetIMServer(), "/im/thrift/loginSeller", "type=2&api-version=2&");
    EXPECT_EQ(reply["responsecode"].as_string(), "x505");
    EXPECT_FALSE(reply.has_field("data"));
}
