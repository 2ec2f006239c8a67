/*
 * Covers the scriptable HTTP server on its own, by sending it real requests and checking both the
 * replies and what it recorded. For each path the server looks first at queued one-shot replies,
 * then at the lasting one, then at the default handler, and answers 404 when it has none of them.
 * The tests also cover replies held back by a gate, handlers that throw, and the wildcard matching
 * used when waiting for a request.
 */
#include <chrono>
#include <vector>

#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include "HttpTestServer.h"
#include "PlatformEnvelope.h"
#include "ReplyGate.h"

namespace
{
web::http::http_response Post(const HttpTestServer& server, const std::string& pathAndQuery, const std::string& body)
{
    web::http::client::http_client client(server.GetAddress());
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri(pathAndQuery);
    request.headers().add("Cookie", "a=1");
    request.set_body(std::vector<unsigned char>(body.begin(), body.end()));
    request.headers().set_content_type("application/x-www-form-urlencoded");
    return client.request(request).get();
}
}

TEST(PlatformEnvelopeTest, DataOnlyWithSuccessCodes)
{
    // The same data is passed both times, yet it appears only with 200; with 404 it is dropped and
    // only the error text and the code remain.
    const web::json::value data = web::json::value::parse(R"({"a":1})");
    EXPECT_EQ(PlatformEnvelope::Make(200, data, "").serialize(), R"({"data":{"a":1},"errorinfo":"","responsecode":"x200"})");
    EXPECT_EQ(PlatformEnvelope::Make(404, data, "no").serialize(), R"({"errorinfo":"no","responsecode":"x404"})");
}

TEST(HttpTestServerTest, RecordsRequestsAsReceived)
{
    HttpTestServer server("im");
    server.Answer("im/getIps", CannedReply::Envelope(200));
    Post(server, "/im/getIps?b=2&a=x%20y", "k=v&");

    const auto request = server.WaitForRequest("im/*");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "im/getIps");
    EXPECT_EQ(request->query, "b=2&a=x%20y");
    EXPECT_EQ(request->Header("cookie"), "a=1");
    EXPECT_EQ(request->body, "k=v&");
    // Recording keeps the query as it was sent; decoding is a separate step that turns %20 into a
    // space and sorts the names, since it returns a map.
    EXPECT_EQ(RecordedRequest::DecodeForm(request->query), (std::map<std::string, std::string>{{"a", "x y"}, {"b", "2"}}));
}

TEST(HttpTestServerTest, ScriptedDefaultAndMissingReplies)
{
    HttpTestServer server("im");
    server.SetDefaultHandler("path", [](const RecordedRequest& request) {
        return CannedReply::Raw(201, "default:" + request.body, "text/plain");
    });
    auto reply = Post(server, "/path", "x");
    EXPECT_EQ(reply.status_code(), 201);
    EXPECT_EQ(reply.extract_string(true).get(), "default:x");

    // Takes precedence over the default handler set above, until ClearAnswer removes it and the
    // handler answers again.
    server.Answer("path", CannedReply::Raw(500, "{}", "application/json").WithHeader("Set-Cookie", "s=1"));
    reply = Post(server, "/path", "x");
    EXPECT_EQ(reply.status_code(), 500);
    EXPECT_EQ(reply.headers()["Set-Cookie"], "s=1");

    server.ClearAnswer("path");
    EXPECT_EQ(Post(server, "/path", "y").status_code(), 201);
    EXPECT_EQ(Post(server, "/elsewhere", "").status_code(), 404);
    // Two scripted states, one return to the default and one unknown path make four requests: the
    // one answered with 404 is recorded as well.
    EXPECT_EQ(server.GetRequests().size(), 4u);
}

TEST(HttpTestServerTest, AHandlerThatThrowsAnswers500AndTheServerGoesOn)
{
    HttpTestServer server("im");
    server.SetDefaultHandler("broken", [](const RecordedRequest& request) -> CannedReply {
        throw std::invalid_argument("cannot read " + request.body);
    });
    server.Answer("fine", CannedReply::Envelope(200));
    // The exception must end in a reply and not in a lost connection or a stopped server, which
    // the next request confirms.
    EXPECT_EQ(Post(server, "/broken", "x").status_code(), 500);
    EXPECT_EQ(Post(server, "/fine", "").status_code(), 200);
}

TEST(HttpTestServerTest, AHeldReplyWaitsForItsGateAndLaterOnesPassAnOpenGate)
{
    HttpTestServer server("im");
    auto gate = std::make_shared<ReplyGate>();
    server.Answer("held", CannedReply::Envelope(200).HeldBy(gate));
    web::http::client::http_client client(server.GetAddress());
    // request() returns a task at once, so the test goes on while the reply is held. Waiting for
    // the record proves that the request arrived before the gate's effect is judged.
    auto held = client.request(web::http::methods::POST, "/held");
    ASSERT_TRUE(server.WaitForRequest("held"));
    // A reply sent at once would be back before one asked for after it.
    server.Answer("free", CannedReply::Envelope(200));
    EXPECT_EQ(Post(server, "/free", "").status_code(), 200);
    EXPECT_FALSE(held.is_done());

    gate->Open();
    EXPECT_EQ(held.get().status_code(), 200);
    // The gate stays open once opened: a second request for the same held reply comes straight
    // through.
    EXPECT_EQ(Post(server, "/held", "").status_code(), 200);
}

TEST(HttpTestServerTest, WaitingForARequestThatNeverComesTimesOut)
{
    HttpTestServer server("im");
    EXPECT_FALSE(server.WaitForRequest("never", std::chrono::milliseconds(20)));
}

TEST(HttpTestServerTest, PathPatterns)
{
    EXPECT_TRUE(HttpTestServer::Matches("im/getIps", "im/getIps"));
    EXPECT_FALSE(HttpTestServer::Matches("im/getIps", "im/getIpsX"));
    EXPECT_TRUE(HttpTestServer::Matches("im/*", "im/user/userInfo"));
    EXPECT_TRUE(HttpTestServer::Matches("*/userInfo", "im/user/userInfo"));
    EXPECT_TRUE(HttpTestServer::Matches("im/*/user*", "im/a/userInfo"));
    EXPECT_FALSE(HttpTestServer::Matches("im/*/x", "im/a/y"));
    EXPECT_TRUE(HttpTestServer::Matches("*", ""));
}

TEST(HttpTestServerTest, OneShotRepliesComeInTheirOrderBeforeTheLastingOne)
{
    HttpTestServer server("im");
    server.SetDefaultHandler("path", [](const RecordedRequest&) { return CannedReply::Raw(200, "default"); });
    server.Answer("path", CannedReply::Raw(200, "lasting"));
    server.AnswerOnce("path", CannedReply::Raw(200, "first"));
    // AnswerOnce and AnswerSequence feed one queue, so these two follow "first". The five requests
    // then give first, second, third, and the lasting reply twice.
    server.AnswerSequence("path", {CannedReply::Raw(200, "second"), CannedReply::Raw(503, "third")});
    server.AnswerOnce("other", CannedReply::Raw(200, "elsewhere"));

    std::vector<std::string> bodies;
    for (int i = 0; i < 5; ++i)
        bodies.push_back(Post(server, "/path", "").extract_string(true).get());
    EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second", "third", "lasting", "lasting"}));

    server.AnswerSequence("path", {CannedReply::Raw(200, "queued")});
    // Drops both the queued reply and the lasting one, so the default handler is next in line.
    server.ClearAnswer("path");
    EXPECT_EQ(Post(server, "/path", "").extract_string(true).get(), "default");
    // Queues are kept by path: clearing "path" left this reply alone. It serves one request, and
    // with no lasting reply or handler behind it the next gets 404.
    EXPECT_EQ(Post(server, "/other", "").extract_string(true).get(), "elsewhere");
    EXPECT_EQ(Post(server, "/other", "").status_code(), 404);
}
