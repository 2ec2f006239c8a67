/*
 * Posts requests through the client to a local HTTP server and checks how each comes back: the
 * error text, the success flag, the thread and whether the parser was freed. A request is to be
 * handed back exactly once, even when it fails, is never sent or is still queued at Stop. The
 * fixture's recorder collects what came back, and the response-code callback collects expired
 * logins separately. PostAndWait stops the client, so a test that posts again has to start it
 * first.
 */
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "EngineFixture.h"
#include "IMHttpRequestTaskResult.h"
#include "TestFolders.h"
#include "WaitUntil.h"

namespace
{
struct StatusReport
{
    ErrorStatus status;
    int payload;
};

class IMClientHttpDispatchTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        client->SetResponseCodeCallback([this](ErrorStatus status, wxAny payload) {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back({status, payload.As<int>()});
        });
        ASSERT_TRUE(client->Start());
    }

    // Posts one request and waits for it to come back; Stop then shows it came back once.
    HandedBack PostAndWait(IMsg* message)
    {
        // Read before posting, because the message is handed over then and may be gone by the time
        // it has come back.
        const bool hasParser = message->GetMsgResult() != nullptr;
        client->PostHttpMsg(message, Recorder());
        EXPECT_TRUE(WaitUntil([this] { return HandedBackCount() == 1; }));
        client->Stop();
        EXPECT_EQ(HandedBackCount(), 1u);
        // A parser has to be freed along with its message; without one the flag must stay false.
        EXPECT_EQ(parserFreed, hasParser);
        // The checks above do not end the function, so an empty list gives a default result here
        // instead of a read past its end.
        return handedBack.empty() ? HandedBack() : handedBack.front();
    }

    std::vector<StatusReport> reports;
};
}

TEST_F(IMClientHttpDispatchTest, EachOutcomeWritesItsErrorTextAndComesBackOnceOnAWorker)
{
    struct Case
    {
        const char* name;
        CannedReply reply;
        const char* errorText;
        bool httpOk;
    };
    // A readable envelope outweighs the HTTP status: HTTP 500 with JSON shows the server's own
    // "down", while HTTP 404 with plain text gives the general connection error. The code must be
    // a string such as "x200" and come with data; the number 200, or "x200" alone, fails although
    // HTTP says 200.
    const Case cases[] = {
        {"success", CannedReply::Envelope(200, web::json::value::object()), "", true},
        {"server error x500", CannedReply::Envelope(500, web::json::value::object(), "服务繁忙"),
         "服务器返回错误：服务繁忙", false},
        {"HTTP 404", CannedReply::Raw(404, "not here"), "暂时无法连接服务器，请稍后重试", false},
        {"not JSON", CannedReply::Raw(200, "<html>busy</html>"), "数据格式错误", false},
        {"time-out", CannedReply::Envelope(200).HeldBy(std::make_shared<ReplyGate>()), "连接服务器超时", false},
        {"IM code x404", CannedReply::Envelope(404, web::json::value::object(), "没有权限"),
         "服务器返回错误：没有权限", false},
        {"code as a number", CannedReply::Raw(200, R"({"responsecode":200,"data":{}})", "application/json"),
         "暂时无法连接服务器，请稍后重试", false},
        {"x200 without data", CannedReply::Raw(200, R"({"responsecode":"x200"})", "application/json"),
         "暂时无法连接服务器，请稍后重试", false},
        {"empty body", CannedReply::Raw(200, ""), "数据格式错误", false},
        {"HTTP 500 with JSON", CannedReply::Raw(500, R"({"responsecode":"x500","errorinfo":"down"})", "application/json"),
         "服务器返回错误：down", false},
    };
    // Nothing here opens the gate of the time-out case, so its reply is held until these 300 ms
    // run out.
    client->SetHttpTimeout(std::chrono::milliseconds(300));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // PostAndWait waits for a count of one, so a result left from the previous case would end
        // the wait at once.
        handedBack.clear();
        parserFreed = false;
        ASSERT_TRUE(client->Start());
        platform.GetIMServer().Answer("im/getIps", c.reply);

        const HandedBack seen = PostAndWait(NewMessage("im/getIps"));

        EXPECT_EQ(seen.errorText, wxString::FromUTF8(c.errorText));
        EXPECT_EQ(seen.httpOk, c.httpOk);
        EXPECT_NE(seen.thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(IMClientHttpDispatchTest, RefusedConnectionIsReportedAsUnreachable)
{
    // Bound but not listening: the port refuses, and no one else can take it meanwhile.
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket bound(io);
    bound.open(boost::asio::ip::tcp::v4());
    // Port 0 lets the system choose a free port, which is then written into the configuration in
    // place of the test server's.
    bound.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    web::json::value config = web::json::value::parse(platform.ClientConfigText());
    config["imHttp"]["port"] = web::json::value::number(bound.local_endpoint().port());
    TestFolders::WriteFile("im.cfg", config.serialize());
    ClientConfig::Instance()->ParseFile("im.cfg");

    const HandedBack seen = PostAndWait(NewMessage("im/getIps"));

    EXPECT_EQ(seen.errorText, wxString::FromUTF8("暂时无法连接服务器，请稍后重试"));
}

TEST_F(IMClientHttpDispatchTest, ExpiredLoginIsRaisedAndTheMessageStillComesBack)
{
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(507, web::json::value::object(), "过期"));

    const HandedBack seen = PostAndWait(NewMessage("im/getIps"));

    // Read without the lock: PostAndWait has already stopped the client.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, ERROR_LOGIN_EXPIRED);
    EXPECT_EQ(reports[0].payload, 0);
    EXPECT_EQ(seen.errorText, wxString::FromUTF8("服务器返回错误：过期"));
    EXPECT_FALSE(seen.httpOk);
}

TEST_F(IMClientHttpDispatchTest, WithoutTokenCheckTheResponseCodeReachesTheParser)
{
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(507));
    IMsg* message = NewMessage("im/getIps");
    // The same code 507 raises an expired login in the test above; with the check off it goes to
    // the parser as a plain number and no report is made.
    message->SetTokenCheck(false);

    const HandedBack seen = PostAndWait(message);

    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(seen.responseCode, 507);
}

TEST_F(IMClientHttpDispatchTest, MessageWithoutParserComesBackUnsent)
{
    const HandedBack seen = PostAndWait(NewMessage("im/getIps", false));

    EXPECT_NE(seen.thread, std::this_thread::get_id());
    EXPECT_TRUE(platform.GetIMServer().GetRequests().empty());
    // A null message is dropped without calling the recorder, so the count stays at the one from
    // before.
    client->PostHttpMsg(nullptr, Recorder());
    EXPECT_EQ(HandedBackCount(), 1u);
}

TEST_F(IMClientHttpDispatchTest, RequestStillQueuedAtStopComesBackWithTheMissingResultText)
{
    // Stopped first, so that the request waits in the queue and the second Stop has to hand it
    // back. The held reply makes sure that no answer could stand in for that.
    client->Stop();
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200).HeldBy(std::make_shared<ReplyGate>()));
    client->PostHttpMsg(NewMessage("im/getIps"), Recorder());

    client->Stop();

    ASSERT_EQ(HandedBackCount(), 1u);
    EXPECT_EQ(handedBack[0].errorText, wxString::FromUTF8("未知错误"));
    EXPECT_TRUE(parserFreed);
}

// Uses no fixture, because the fixture's SetUp would set the callback whose absence is tested
// here.
TEST(IMClientResponseCodeTest, BeforeTheCallbackIsSetTheCheckFailsOnceThenUsesADoNothingOne)
{
    web::json::value reply = web::json::value::object();
    reply["responsecode"] = web::json::value::string("x509");
    reply["errorinfo"] = web::json::value::string("");
    IMHttpRequestTaskResult expired(nullptr);
    expired.ParseObject(reply.as_object());
    IMClient* client = IMClient::Instance();

    // The same expired reply gives false and then true: the first call finds no callback and puts
    // an empty one in place, which the second call uses. A null result fails even then.
    EXPECT_FALSE(client->ProcessResponseCode(&expired));
    EXPECT_TRUE(client->ProcessResponseCode(&expired));
    EXPECT_FALSE(client->ProcessResponseCode(nullptr));

    // Without a pause to sit out, the Stop that cleans up the shared client does not slow the
    // test.
    client->SetStopPause(std::chrono::milliseconds(0));
    client->Stop();
}

TEST_F(IMClientHttpDispatchTest, KeepAliveAsksForTheCheckPageAtTheServerRoot)
{
    // No recorder is passed, so the request can be observed only at the server.
    client->KeepHttpAlive();

    const auto request = platform.GetIMServer().WaitForRequest("check.json");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
}
