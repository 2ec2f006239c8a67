/*
 * Sends messages through the request task to local servers and compares what arrives, what the
 * parser receives and what is logged. A test prepares the server's answer, fills an HttpMessage
 * and calls Send from the fixture, which hands back the finished result. The server type, the
 * method, the proxy flag and the logged-in user together decide the receiving server, the
 * parameters and the token. The current user and the client configuration are shared by the whole
 * process, so a test sets those it relies on.
 */
#include "Log4cplus.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <cpprest/base_uri.h>
#include <gtest/gtest.h>
#include <wx/utils.h>

#include "Encryptor.h"
#include "IMHttpRequestTaskResult.h"
#include "PlatformFixture.h"
#include "RecordingParser.h"

namespace
{
// Both tokens contain characters with a meaning in a form, such as "&", "=" and "+", so a token
// sent without encoding would change the request and fail the comparison.
const char* const IMToken = "im token&1=";
const char* const PlatformToken = "platform+token/1=";

std::string HttpRequestTaskEncoded(const wxString& text)
{
    return web::uri::encode_data_string(text.utf8_string());
}

// One request and its expected form on the wire. Parameters are expected in the query for a GET
// and in the body for a POST, so the other one is empty.
struct WireCase
{
    const char* name;
    MSG_SERVER_TYPE serverType;
    bool post;
    bool proxy;
    bool loggedIn;
    // The server that must receive the request, which can differ from the message's server type:
    // the proxy route is addressed to SERVER_KORVEX and arrives at "im".
    const char* server;
    const char* path;
    std::string query;
    std::string body;
};

class HttpRequestTaskTest : public PlatformFixture
{
protected:
    HttpTestServer& Server(const std::string& name)
    {
        if (name == "korvex")
            return platform.GetKorvexServer();
        if (name == "palmoraimg")
            return platform.GetImageServer();
        // Every other name means the IM server, so a mistyped name is not reported here.
        return platform.GetIMServer();
    }

    // b and a sent (b added first), c kept on the message only.
    static void AddParams(HttpMessage& message)
    {
        message.AddParam("b", "2", true);
        message.AddParam("a", "x y", true);
        message.AddParam("c", "hidden", false);
    }
};
}

TEST_F(HttpRequestTaskTest, WireFormatPerServerTypeAndMethod)
{
    // In the proxy form each key is wrapped in "params[...]", and its value is encrypted first and
    // encoded afterwards.
    const std::string proxyParams = "params[a]=" + HttpRequestTaskEncoded(Encryptor::EncryptText("x y")) + "&params[b]=" +
                                    HttpRequestTaskEncoded(Encryptor::EncryptText("2")) + "&";
    // On the proxy route the request goes to "im/proxy/post", and the real destination travels
    // along as a parameter.
    const std::string korvexAddress = platform.GetKorvexServer().GetAddress() + "/phone_login";
    // The IM server type gets "im_token" when a user is logged in and "api-version=2" in either
    // case. The others get "token", and that on a POST alone. A POST body keeps the "&" at its
    // end, a GET query does not. The proxy flag has no effect on a GET.
    const std::vector<WireCase> cases = {
        {"IM GET with token", SERVER_IM_API, false, false, true, "im", "phone_login",
         "a=x%20y&b=2&im_token=im%20token%261%3D&api-version=2", ""},
        {"IM GET without user", SERVER_IM_API, false, false, false, "im", "phone_login", "a=x%20y&b=2&api-version=2", ""},
        {"platform GET", SERVER_KORVEX, false, false, true, "korvex", "phone_login", "a=x%20y&b=2", ""},
        {"GET ignores proxy", SERVER_KORVEX, false, true, true, "korvex", "phone_login", "a=x%20y&b=2", ""},
        {"IM POST with token", SERVER_IM_API, true, false, true, "im", "phone_login", "",
         "a=x%20y&b=2&im_token=im%20token%261%3D&api-version=2&"},
        {"IM POST without user", SERVER_IM_API, true, false, false, "im", "phone_login", "", "a=x%20y&b=2&api-version=2&"},
        {"platform POST", SERVER_KORVEX, true, false, true, "korvex", "phone_login", "",
         "a=x%20y&b=2&token=platform%2Btoken%2F1%3D&"},
        {"image server POST", SERVER_PALMORA_IMG, true, false, true, "palmoraimg", "phone_login", "",
         "a=x%20y&b=2&token=platform%2Btoken%2F1%3D&"},
        {"other IM server type POST", static_cast<MSG_SERVER_TYPE>(5), true, false, true, "im", "phone_login", "",
         "a=x%20y&b=2&token=platform%2Btoken%2F1%3D&"},
        {"proxy route", SERVER_KORVEX, true, true, true, "im", "im/proxy/post", "",
         proxyParams + "proxyUrl=" + HttpRequestTaskEncoded(korvexAddress) + "&token=platform%2Btoken%2F1%3D&"},
        {"proxy route without user", SERVER_KORVEX, true, true, false, "im", "im/proxy/post", "",
         proxyParams + "proxyUrl=" + HttpRequestTaskEncoded(korvexAddress) + "&"},
    };
    for (const WireCase& wire : cases)
    {
        SCOPED_TRACE(wire.name);
        // The user of the previous case would otherwise stay logged in and add a token to the
        // cases without a user.
        UserManager::Instance()->SetCurrentUser(nullptr);
        if (wire.loggedIn)
            LogIn(IMToken, PlatformToken);
        HttpTestServer& server = Server(wire.server);
        // The answer must be in place before Send, which waits for the reply.
        server.Answer(wire.path, CannedReply::Envelope(200));
        // Several cases share a server, so the count before sending shows that exactly one request
        // was added and that the last one belongs to this case.
        const size_t before = server.GetRequests().size();

        HttpMessage message(MSG_PHONE_LOGIN);
        message.SetServerType(wire.serverType);
        message.SetAddress("phone_login");
        message.UsePost(wire.post);
        message.UseProxy(wire.proxy);
        AddParams(message);
        Send(message);

        const auto requests = server.GetRequests();
        ASSERT_EQ(requests.size(), before + 1);
        const RecordedRequest& request = requests.back();
        EXPECT_EQ(request.method, wire.post ? "POST" : "GET");
        EXPECT_EQ(request.path, wire.path);
        EXPECT_EQ(request.query, wire.query);
        EXPECT_EQ(request.body, wire.body);
        if (wire.post)
        {
            EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
        }
    }
}

TEST_F(HttpRequestTaskTest, PostWithoutParametersOrTokenSendsOnlyTheVersion)
{
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200));
    HttpMessage message(MSG_GET_SERVER_IPS);
    message.SetAddress("im/getIps");
    Send(message);

    const auto request = platform.GetIMServer().WaitForRequest("im/getIps");
    ASSERT_TRUE(request);
    // With no user and no parameters the version is all that remains. Server type and method are
    // the defaults of a new message: IM server and POST.
    EXPECT_EQ(request->body, "api-version=2&");
}

TEST_F(HttpRequestTaskTest, CookieGoesOutOnceAndOnlyWhenGiven)
{
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200));
    HttpMessage withCookie(MSG_GET_SERVER_IPS);
    withCookie.SetAddress("im/getIps");
    // The cookie is an argument of Send and not part of the message.
    Send(withCookie, "KVSESSION=abc");
    HttpMessage withoutCookie(MSG_GET_SERVER_IPS);
    withoutCookie.SetAddress("im/getIps");
    Send(withoutCookie);

    const auto requests = platform.GetIMServer().GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Cookie"), "KVSESSION=abc");
    // The second request must carry no cookie header at all, so the first cookie is not remembered
    // between requests.
    EXPECT_FALSE(requests[1].HasHeader("Cookie"));
}

TEST_F(HttpRequestTaskTest, UserAgentNamesTheClientTypeAndSystem)
{
    // Has to precede Send, since the name is read for the request's header.
    ClientConfig::Instance()->SetClientType("ShopdeskTest");
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200));
    HttpMessage message(MSG_GET_SERVER_IPS);
    message.SetAddress("im/getIps");
    message.UsePost(false);
    Send(message);

    const auto request = platform.GetIMServer().WaitForRequest("im/getIps");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Header("User-Agent"), "cpprestsdk/2.2.0, ShopdeskTest (" + wxGetOsDescription().utf8_string() + ")");
}

TEST_F(HttpRequestTaskTest, PlatformReplyGoesWholeToTheParserWithItsCookie)
{
    // The header name is written in lower case here and as "Set-Cookie" in the IM test, so its
    // case must not matter.
    platform.GetKorvexServer().Answer(
        "phone_login", CannedReply::Json(web::json::value::parse(R"({"status":1,"data":[1]})"))
                           .WithHeader("set-cookie", "KVSESSION=xyz; Path=/"));
    HttpMessage message(MSG_PHONE_LOGIN);
    message.SetServerType(SERVER_KORVEX);
    message.SetAddress("phone_login");
    // The message takes ownership of the parser. The plain pointer stays usable while the message
    // exists and must not be deleted here.
    auto* parser = new RecordingParser;
    message.SetMsgResult(parser);
    const auto result = Send(message);

    ASSERT_FALSE(result->IsError());
    ASSERT_EQ(parser->values.size(), 1u);
    // The parser gets the whole reply, status included. The keys come out sorted, so "data" stands
    // before "status" although it was sent second.
    EXPECT_EQ(parser->values[0].serialize(), R"({"data":[1],"status":1})");
    EXPECT_TRUE(parser->objects.empty());
    EXPECT_EQ(parser->GetCookie(), "KVSESSION=xyz; Path=/");
    EXPECT_TRUE(parser->IsHttpOk());
}

TEST_F(HttpRequestTaskTest, IMReplyGivesTheParserTheReplyThenItsData)
{
    platform.GetIMServer().Answer("im/getIps",
                                  CannedReply::Envelope(200, web::json::value::parse(R"({"ips":["a"]})"), "ok")
                                      .WithHeader("Set-Cookie", "c=1"));
    HttpMessage message(MSG_GET_SERVER_IPS);
    message.SetAddress("im/getIps");
    auto* parser = new RecordingParser;
    message.SetMsgResult(parser);
    const auto result = Send(message);

    // An IM request yields its own result type with the code and text of the reply. The pointer
    // cast gives null for another type, which stops the test before it is used.
    const auto* im = dynamic_cast<IMHttpRequestTaskResult*>(result.get());
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->GetResponseCode(), 200);
    EXPECT_EQ(im->GetErrorInfo(), "ok");
    EXPECT_EQ(im->GetCookie(), "c=1");
    // The parser is called in two ways: once with the whole reply as an object and once with the
    // value of "data" alone.
    ASSERT_EQ(parser->objects.size(), 1u);
    // The reply carries the code as "x200", which the result above reports as the number 200.
    EXPECT_EQ(parser->objects[0].at("responsecode").as_string(), "x200");
    ASSERT_EQ(parser->values.size(), 1u);
    EXPECT_EQ(parser->values[0].serialize(), R"({"ips":["a"]})");
}

TEST_F(HttpRequestTaskTest, AddressTheUriParserRefusesEndsAsFailure)
{
    HttpMessage message(MSG_GET_SERVER_IPS);
    // The space and the "%%" are not valid in a URI, so building the request already fails.
    message.SetAddress("im/get Ips?%%");
    message.UsePost(false);
    const auto result = Send(message);
    // The failure comes back as a result and not as an exception, and no request reaches the
    // server.
    EXPECT_TRUE(result->IsError());
    EXPECT_TRUE(platform.GetIMServer().GetRequests().empty());
}

TEST_F(HttpRequestTaskTest, LoggedRequestUrlCarriesNoToken)
{
    // The pattern writes the bare message and a line break, so each line of the file can be
    // decrypted on its own.
    std::istringstream properties(
        "log4cplus.logger.HttpUserTaskBase=INFO, FILE\n"
        "log4cplus.appender.FILE=log4cplus::FileAppender\n"
        "log4cplus.appender.FILE.File=requests.log\n"
        "log4cplus.appender.FILE.layout=log4cplus::PatternLayout\n"
        "log4cplus.appender.FILE.layout.ConversionPattern=%m%n\n");
    // The logger must be configured before Send, or the request line would not reach the file.
    log4cplus::PropertyConfigurator(properties).configure();
    // Without a user there would be no token in the address and nothing to hide.
    LogIn(IMToken, PlatformToken);
    platform.GetIMServer().Answer("im/user/userInfo", CannedReply::Envelope(200));
    HttpMessage message(MSG_QUERY_USER_INFO);
    message.SetAddress("im/user/userInfo");
    message.UsePost(false);
    message.AddParam("userjid", "shop1", true);
    Send(message);

    std::vector<wxString> urls;
    std::ifstream log("requests.log");
    for (std::string line; std::getline(log, line);)
    {
        // Log lines are encrypted, so searching the raw text would not find a token even if it had
        // been logged.
        const wxString text = Encryptor::DecryptLogText(wxString::FromUTF8(line));
        // Looks for the encoded form, as the token "im token&1=" would appear in an address as
        // "im%20token%261%3D".
        EXPECT_EQ(text.Find("im%20token"), wxNOT_FOUND) << text;
        if (text.StartsWith("Request url: "))
            urls.push_back(text);
    }
    // Makes sure the address was logged at all, since the search above also succeeds on an empty
    // log.
    ASSERT_EQ(urls.size(), 1u);
    // The value alone is replaced by "***"; the parameter's name and the rest of the address stay
    // readable.
    EXPECT_NE(urls[0].Find("im/user/userInfo?userjid=shop1&im_token=***&api-version=2, id: "), wxNOT_FOUND)
        << urls[0];
}
