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
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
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

    // Held-back replies wait on timers of their own thread, never on the listener's pool.
    boost::asio::io_context delays_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> delaysWork_;
    std::thread delaysThread_;
    // Touched only on the delays thread.
    std::vector<std::weak_ptr<boost::asio::steady_timer>> heldBack_;
};
