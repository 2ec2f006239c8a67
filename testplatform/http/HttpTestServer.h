#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <cpprest/http_listener.h>

#include "CannedReply.h"
#include "LoopbackListener.h"
#include "RecordedRequest.h"

// One HTTP server of the test platform on 127.0.0.1, on a port the system chose. It records
// every request and answers each path with its next one-shot reply, else with the reply a test
// set for it, else with the path's default handler, else with 404.
class HttpTestServer
{
public:
    using Handler = std::function<CannedReply(const RecordedRequest&)>;

    explicit HttpTestServer(std::string name);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    const std::string& GetName() const { return name_; }
    int GetPort() const { return listener_->GetPort(); }
    // "http://127.0.0.1:<port>".
    std::string GetAddress() const;

    // Every later request to `path` (relative, no leading "/") gets this reply.
    void Answer(const std::string& path, CannedReply reply);
    // The next request to `path` gets this reply, before any reply set with Answer; one-shot
    // replies queue up in the order they were given.
    void AnswerOnce(const std::string& path, CannedReply reply);
    // The next requests to `path` get these replies in turn, after the one-shot replies
    // already queued.
    void AnswerSequence(const std::string& path, std::vector<CannedReply> replies);
    // Drops the replies set and queued for `path`, so its default handler answers again.
    void ClearAnswer(const std::string& path);
    void SetDefaultHandler(const std::string& path, Handler handler);

    std::vector<RecordedRequest> GetRequests() const;
    // The requests received so far whose path matches the pattern (as in WaitForRequest), in
    // the order they came.
    std::vector<RecordedRequest> GetRequestsTo(const std::string& pathPattern) const;
    // The first request received whose path matches the pattern ("*" matches any run of
    // characters), waiting for it at most `timeout`.
    std::optional<RecordedRequest> WaitForRequest(const std::string& pathPattern,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    static bool Matches(const std::string& pattern, const std::string& text);

private:
    void Handle(web::http::http_request request);
    void Respond(web::http::http_request request, const RecordedRequest& recorded);
    CannedReply ReplyFor(const RecordedRequest& recorded);
    static void Send(web::http::http_request request, const CannedReply& reply);
    static web::http::http_response MakeResponse(const CannedReply& reply);

    std::string name_;
    std::unique_ptr<LoopbackListener> listener_;

    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::map<std::string, CannedReply> answers_;
    std::map<std::string, std::deque<CannedReply>> onceAnswers_;
    std::map<std::string, Handler> defaults_;
    std::vector<RecordedRequest> requests_;
    // The gates replies were held at; opened when the server goes.
    std::vector<std::shared_ptr<ReplyGate>> gates_;
};
