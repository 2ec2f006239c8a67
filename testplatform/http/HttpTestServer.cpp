/*
 * Records the requests a LoopbackListener delivers and answers them with scripted replies. Handle
 * reads the body, stores the request, wakes waiting tests and passes on to Respond, which gets a
 * reply from ReplyFor and sends it now or through the reply's gate. Tests set replies and read the
 * record from their own threads while requests arrive on the listener's, so mutex_ guards the
 * reply tables, the record and the gates. It is released before handlers, gates or sends run.
 */
#include "HttpTestServer.h"

#include <algorithm>
#include <stdexcept>

HttpTestServer::HttpTestServer(std::string name) : name_(std::move(name))
{
    // Created in the body, not the initializer list: requests can arrive as soon as the listener
    // opens, and Handle uses the mutex and tables that are declared after listener_.
    listener_ = std::make_unique<LoopbackListener>([this](web::http::http_request request) { Handle(std::move(request)); });
}

HttpTestServer::~HttpTestServer()
{
    // Held-back replies go out at once, so closing the listener waits for nobody.
    std::vector<std::shared_ptr<ReplyGate>> gates;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but opened without it, so no gate runs its held-back sends
        // while mutex_ is held.
        gates.swap(gates_);
    }
    for (const auto& gate : gates)
        gate->Open();
    // Closed explicitly while all members still exist. Left to member destruction, the tables and
    // the mutex would go before listener_, under requests still being handled.
    listener_->Close();
}

std::string HttpTestServer::GetAddress() const
{
    return listener_->GetAddress();
}

void HttpTestServer::Answer(const std::string& path, CannedReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(reply);
}

void HttpTestServer::AnswerOnce(const std::string& path, CannedReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    onceAnswers_[path].push_back(std::move(reply));
}

void HttpTestServer::AnswerSequence(const std::string& path, std::vector<CannedReply> replies)
{
    // One lock for the whole sequence, so neither a request nor another AnswerOnce can slip in
    // between its replies.
    std::lock_guard<std::mutex> lock(mutex_);
    auto& queue = onceAnswers_[path];
    for (CannedReply& reply : replies)
        queue.push_back(std::move(reply));
}

void HttpTestServer::ClearAnswer(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.erase(path);
    onceAnswers_.erase(path);
}

// Replaces an earlier handler for the path; ClearAnswer leaves it in place.
void HttpTestServer::SetDefaultHandler(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    defaults_[path] = std::move(handler);
}

std::vector<RecordedRequest> HttpTestServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> HttpTestServer::GetRequestsTo(const std::string& pathPattern) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : requests_)
    {
        if (Matches(pathPattern, request.path))
            found.push_back(request);
    }
    return found;
}

std::optional<RecordedRequest> HttpTestServer::WaitForRequest(const std::string& pathPattern,
                                                             std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<RecordedRequest> found;
    // The record is searched before the first wait, so a request that already came returns at
    // once, and repeated calls find the same earliest match. On timeout the result stays empty.
    received_.wait_for(lock, timeout, [&] {
        for (const RecordedRequest& request : requests_)
        {
            if (Matches(pathPattern, request.path))
            {
                found = request;
                return true;
            }
        }
        return false;
    });
    return found;
}

// Matches the text before the first star literally, then tries the rest of the pattern at each
// later position. For "a*c" and "abc", the rest "c" fails against "bc" and matches "c".
bool HttpTestServer::Matches(const std::string& pattern, const std::string& text)
{
    const auto star = pattern.find('*');
    if (star == std::string::npos)
        return pattern == text;
    if (text.compare(0, star, pattern, 0, star) != 0)
        return false;
    const std::string rest = pattern.substr(star + 1);
    // Starts at the star, so it may stand for nothing, and includes the end of the text, so a
    // trailing star's empty rest can match there.
    for (size_t from = star; from <= text.size(); ++from)
    {
        if (Matches(rest, text.substr(from)))
            return true;
    }
    return false;
}

void HttpTestServer::Handle(web::http::http_request request)
{
    // The argument true reads the body whatever its content type. Taking the task instead of its
    // string lets a failed read surface at get() below, where it is caught.
    request.extract_string(true).then([this, request](pplx::task<std::string> body) mutable {
        RecordedRequest recorded;
        recorded.method = request.method();
        recorded.path = request.relative_uri().path();
        // Replies and patterns are keyed by paths without the leading slash.
        if (!recorded.path.empty() && recorded.path.front() == '/')
            recorded.path.erase(0, 1);
        recorded.query = request.relative_uri().query();
        recorded.headers = request.headers();
        try
        {
            recorded.body = body.get();
        }
        catch (const std::exception&)
        {
            // A body that broke off is recorded as empty.
        }
        {
            // Stored before the reply goes out, so a client holding its reply can rely on the
            // request being in the record. The scope ends here because ReplyFor locks the same
            // non-recursive mutex.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(recorded);
        }
        received_.notify_all();
        Respond(std::move(request), recorded);
    });
}

void HttpTestServer::Send(web::http::http_request request, const CannedReply& reply)
{
    // A client that gave up has closed its connection; the failed reply must still be observed.
    request.reply(MakeResponse(reply)).then([](pplx::task<void> sent) {
        try
        {
            sent.get();
        }
        catch (const std::exception&)
        {
        }
    });
}

void HttpTestServer::Respond(web::http::http_request request, const RecordedRequest& recorded)
{
    const CannedReply reply = ReplyFor(recorded);
    if (!reply.gate)
    {
        Send(std::move(request), reply);
        return;
    }
    {
        // Each gate is remembered once, and before the reply is held at it, so that the destructor
        // can find and open it.
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(gates_.begin(), gates_.end(), reply.gate) == gates_.end())
            gates_.push_back(reply.gate);
    }
    // The callback owns its request and reply, so it does not depend on the locals of this call.
    reply.gate->Pass([request, reply]() mutable { Send(std::move(request), reply); });
}

CannedReply HttpTestServer::ReplyFor(const RecordedRequest& recorded)
{
    // Copied out so that it runs without the lock: a slow handler does not block other requests,
    // and one that calls back into this server does not deadlock.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto once = onceAnswers_.find(recorded.path);
        // A used-up queue stays in the map, hence the check for empty before falling through to
        // the standing answer.
        if (once != onceAnswers_.end() && !once->second.empty())
        {
            CannedReply reply = std::move(once->second.front());
            once->second.pop_front();
            return reply;
        }
        const auto answer = answers_.find(recorded.path);
        if (answer != answers_.end())
            return answer->second;
        const auto found = defaults_.find(recorded.path);
        if (found != defaults_.end())
            handler = found->second;
    }
    if (!handler)
        return CannedReply::Raw(404, "<html><body>Not Found</body></html>");
    // A request the handler cannot read (a form that does not decode, say) must not take the
    // whole platform down from inside the listener's thread pool.
    try
    {
        return handler(recorded);
    }
    catch (const std::exception&)
    {
        return CannedReply::Raw(500, "<html><body>Internal Server Error</body></html>");
    }
}

web::http::http_response HttpTestServer::MakeResponse(const CannedReply& reply)
{
    web::http::http_response response(static_cast<web::http::status_code>(reply.status));
    for (const auto& [name, value] : reply.headers)
        response.headers().add(name, value);
    // As bytes: the library's text-body overload reads a char buffer through an unsigned
    // char stream, which the undefined-behaviour checks reject.
    response.set_body(std::vector<unsigned char>(reply.body.begin(), reply.body.end()));
    // Set after the body, to replace the default type a byte body brings along.
    response.headers().set_content_type(reply.contentType);
    return response;
}
