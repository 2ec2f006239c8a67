/*
 * Sends requests to a local server with scripted replies and checks what kind of result a task
 * ends with. A reply passes several gates: the HTTP status, the JSON envelope with its
 * responsecode, the presence of data, and finally the message's parser. Failing a gate gives an
 * ExceptionTaskResult whose fields tell bad data, a timeout and a transport failure apart, while a
 * well-formed refusal from the server is a normal result. The later tests cover the task's life:
 * cancelling it, dropping it in flight, and ending it without a run.
 */
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "ExceptionTaskResult.h"
#include "IMHttpRequestTaskResult.h"
#include "PlatformFixture.h"
#include "RecordingParser.h"
#include "TaskIdGenerator.h"
#include "TestFolders.h"

namespace
{
struct EnvelopeCase
{
    const char* name;
    CannedReply reply;
    // Empty for a normal result.
    std::optional<std::string> failure;
    // This field and status describe an ExceptionTaskResult, responseCode a normal result. A row
    // leaves the fields of the other kind at false or 0.
    bool dataError;
    int status;
    int responseCode;
    bool parserCalled;
};

class HttpUserTaskBaseTest : public PlatformFixture
{
protected:
    // The parser may be null, and the reply then still yields a result. When one is given, tests
    // go on reading it after this returns, so it has to outlive the request.
    std::unique_ptr<UserTaskResultBase> AskServerIps(RecordingParser* parser = nullptr,
                                                     std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        message.SetAddress("im/getIps");
        message.SetMsgResult(parser);
        return Send(message, wxString(), timeout);
    }

    // Tasks are given the address of this message, so it is a member of the fixture and outlives
    // the tasks that the tests build on it.
    HttpMessage message{MSG_GET_SERVER_IPS};
};

// Throws because ASSERT macros need a function returning void; the exception fails the test just
// as well. The reference points into the result, so one taken from a temporary is good until the
// end of that expression.
const ExceptionTaskResult& AsFailure(const std::unique_ptr<UserTaskResultBase>& result)
{
    const auto* failure = dynamic_cast<const ExceptionTaskResult*>(result.get());
    if (failure == nullptr)
        throw std::runtime_error("not an exception result");
    return *failure;
}

// Sends the text exactly as given, so a row can leave out or distort parts of the envelope.
CannedReply JsonText(int status, const std::string& text)
{
    return CannedReply::Raw(status, text, "application/json");
}
}

TEST_F(HttpUserTaskBaseTest, EnvelopeCases)
{
    // The first character of responsecode is skipped and the rest is read as the number: "Y201"
    // gives 201, while "x" leaves nothing and fails. Data is required for x200 but not for x500.
    // An HTTP 404 fails before its envelope counts, although that says x200, whereas an HTTP 500
    // with a JSON envelope is read like any other reply.
    const std::vector<EnvelopeCase> cases = {
        {"x200 with data", JsonText(200, R"({"responsecode":"x200","data":{}})"), {}, false, 0, 200, true},
        {"any first character", JsonText(200, R"({"responsecode":"Y201","data":{}})"), {}, false, 0, 201, true},
        {"x404 with error info", JsonText(200, R"({"responsecode":"x404","errorinfo":"nope","data":{}})"), {}, false, 0,
         404, false},
        {"x500 without data", JsonText(200, R"({"responsecode":"x500"})"), {}, false, 0, 500, false},
        {"number code", JsonText(200, R"({"responsecode":200,"data":{}})"),
         "Can't get HTTP request's response status.", false, 200, 0, false},
        {"missing code", JsonText(200, R"({"data":{}})"), "Can't get HTTP request's response status.", false, 200, 0,
         false},
        {"x200 without data", JsonText(200, R"({"responsecode":"x200"})"),
         "No additional data found in the HTTP response.", false, 200, 0, false},
        {"one character code", JsonText(200, R"({"responsecode":"x","data":{}})"), "The HTTP response status is empty.",
         false, 200, 0, false},
        {"not JSON", CannedReply::Raw(200, "<html>oops</html>"), std::string(), true, 200, 0, false},
        {"empty body", CannedReply::Raw(200, ""), std::string(), true, 200, 0, false},
        {"reply not an object", JsonText(200, "[1,2]"), std::string(), true, 200, 0, false},
        {"HTTP 404 with JSON", JsonText(404, R"({"responsecode":"x200","data":{}})"), "HTTP request with error code 404",
         false, 404, 0, false},
        {"HTTP 500 with JSON", JsonText(500, R"({"responsecode":"x500","errorinfo":"down"})"), {}, false, 0, 500, false},
    };
    for (const EnvelopeCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        platform.GetIMServer().Answer("im/getIps", test.reply);
        // A new parser for each row, since recorded values and the success flag would otherwise
        // carry over to the next.
        auto* parser = new RecordingParser;
        const auto result = AskServerIps(parser);

        EXPECT_EQ(parser->values.size(), test.parserCalled ? 1u : 0u);
        // The flag follows the parser and not the arrival of a reply: x404 comes with data but
        // does not reach the parser, so it stays false.
        EXPECT_EQ(parser->IsHttpOk(), test.parserCalled);
        if (!test.failure)
        {
            const auto* im = dynamic_cast<const IMHttpRequestTaskResult*>(result.get());
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(im->GetResponseCode(), test.responseCode);
            continue;
        }
        ASSERT_TRUE(result->IsError());
        const ExceptionTaskResult& failure = AsFailure(result);
        // An empty expected text stands for a failure whose wording is left open, as in the rows
        // where the body is no usable JSON object.
        if (!test.failure->empty())
        {
            EXPECT_EQ(failure.GetMessage(), *test.failure);
        }
        EXPECT_EQ(failure.IsDataError(), test.dataError);
        EXPECT_EQ(failure.GetStatus(), test.status);
        EXPECT_FALSE(failure.IsTimedOut());
        // In these rows a reply did arrive, so the transport error code stays 0 even where the
        // HTTP status is 404.
        EXPECT_EQ(failure.GetHttpErrorCode(), 0);
    }
}

TEST_F(HttpUserTaskBaseTest, ErrorInfoIsReadForFailureCodes)
{
    // This 404 is the responsecode inside the envelope. An HTTP status of 404 would end as an
    // exception result, as the table above shows.
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(404, web::json::value::object(), "没有权限"));
    const auto result = AskServerIps();
    const auto* im = dynamic_cast<const IMHttpRequestTaskResult*>(result.get());
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->GetErrorInfo(), wxString::FromUTF8("没有权限"));
}

TEST_F(HttpUserTaskBaseTest, ParserThatMeetsTheWrongKindEndsAsDataError)
{
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200, web::json::value::object()));
    auto* parser = new RecordingParser;
    // The envelope itself is in order here, so the failure comes from the parser. The task turns
    // it into a result and does not let the exception out.
    parser->fail = true;
    const auto result = AskServerIps(parser);
    EXPECT_TRUE(AsFailure(result).IsDataError());
    EXPECT_FALSE(parser->IsHttpOk());
}

TEST_F(HttpUserTaskBaseTest, ClientTimeOutIsFlagged)
{
    // Nothing opens this gate, so the reply cannot win the race against the 100 ms limit.
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200).HeldBy(std::make_shared<ReplyGate>()));
    const auto result = AskServerIps(nullptr, std::chrono::milliseconds(100));
    const ExceptionTaskResult& failure = AsFailure(result);
    EXPECT_TRUE(failure.IsTimedOut());
    EXPECT_EQ(failure.GetHttpErrorCode(), ETIMEDOUT);
    EXPECT_FALSE(failure.IsDataError());
}

TEST_F(HttpUserTaskBaseTest, RefusedConnectionIsATransportFailure)
{
    // Bound but not listening: the port refuses, and no one else can take it meanwhile.
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket bound(io);
    bound.open(boost::asio::ip::tcp::v4());
    // Port 0 lets the system choose a free port, which is then read back from the socket.
    bound.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    const int closedPort = bound.local_endpoint().port();
    // Takes the platform's own configuration and changes one port, so that the rest stays valid.
    // It has to be parsed again before the task is built, or the request would still go to the
    // running server.
    web::json::value config = web::json::value::parse(platform.ClientConfigText());
    config["imHttp"]["port"] = web::json::value::number(closedPort);
    TestFolders::WriteFile("im.cfg", config.serialize());
    ClientConfig::Instance()->ParseFile("im.cfg");

    const auto result = AskServerIps();
    const ExceptionTaskResult& failure = AsFailure(result);
    // The REST client reports every failed connect as "host unreachable".
    EXPECT_EQ(failure.GetHttpErrorCode(), EHOSTUNREACH) << failure.GetMessage();
    EXPECT_FALSE(failure.IsTimedOut());
    EXPECT_FALSE(failure.IsDataError());
    // No HTTP reply came back, so there is no status to report.
    EXPECT_EQ(failure.GetStatus(), 0);
}

TEST_F(HttpUserTaskBaseTest, CancelBeforeTheReplyEndsAsUserCancelled)
{
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200).HeldBy(std::make_shared<ReplyGate>()));
    message.SetAddress("im/getIps");
    auto task = std::make_shared<HttpRequestTask>(&message, wxString());
    task->Run();
    // Waiting until the server has the request makes sure that Cancel meets it in flight; the
    // closed gate keeps the reply from ending the task first.
    ASSERT_TRUE(platform.GetIMServer().WaitForRequest("im/getIps"));
    task->Cancel();
    EXPECT_EQ(AsFailure(task->End()).GetMessage(), "User cancelled.");
}

TEST_F(HttpUserTaskBaseTest, ATaskDroppedInFlightEndsItsRequestBeforeItIsFreed)
{
    auto gate = std::make_shared<ReplyGate>();
    platform.GetIMServer().Answer("im/getIps", CannedReply::Envelope(200).HeldBy(gate));
    message.SetAddress("im/getIps");
    {
        // As a stopping worker drops a queued job: the last owner lets go mid-request.
        auto dropped = std::make_shared<HttpRequestTask>(&message, wxString());
        dropped->Run();
        // The request must have reached the server before the block ends, or the task might be
        // freed before there is anything in flight to clean up.
        ASSERT_TRUE(platform.GetIMServer().WaitForRequest("im/getIps"));
    }
    // The dropped request's reply goes out before this one's; had its continuations outlived
    // the task, they would have written into freed memory by now.
    gate->Open();
    // The gate is open by now, so this request is answered normally and also shows that dropping
    // the first one did no harm to later requests.
    const auto result = AskServerIps();
    EXPECT_EQ(dynamic_cast<const ExceptionTaskResult*>(result.get()), nullptr);
}

TEST_F(HttpUserTaskBaseTest, EndWithoutRunReportsTheTaskNeverStarted)
{
    HttpRequestTask task(&message, wxString());
    // The wording belongs to the task library of the REST client: without Run the inner task is
    // default constructed and waiting on it throws, which End turns into a result.
    EXPECT_EQ(AsFailure(task.End()).GetMessage(), "wait() cannot be called on a default constructed task.");
}

TEST(HttpUserTaskBaseDefaults, TimeOutAndRequestIds)
{
    HttpMessage message(MSG_GET_SERVER_IPS);
    HttpRequestTask task(&message, wxString());
    // The default when SetTimeout is not called; the requests above pass their own, shorter limit.
    EXPECT_EQ(task.GetTimeout(), std::chrono::seconds(30));

    const std::string first = TaskIdGenerator::Generate();
    // 32 hex digits and 4 dashes make 36 characters, which leaves no room for braces.
    ASSERT_EQ(first.size(), 36u);
    for (size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(first[dash], '-');
    // Rules out lower case hex digits, so an id has to be in upper case.
    EXPECT_EQ(first.find_first_of("{}abcdef"), std::string::npos);
    EXPECT_NE(first, TaskIdGenerator::Generate());
}
