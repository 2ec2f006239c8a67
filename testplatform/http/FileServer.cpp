/*
 * Serves stored or generated files to GET requests and records POSTs to known upload endpoints. An
 * upload is recorded first, then waits while uploads are held, then takes a queued or default
 * reply, tells its listener and is answered. One mutex guards the state shared by test threads and
 * request threads, and one condition variable signals new uploads, release and shutdown. Listeners
 * run outside that mutex.
 */
#include "FileServer.h"

#include <thread>

#include <boost/asio.hpp>
#include <cpprest/json.h>

namespace
{
using web::http::http_request;
using web::http::http_response;
using web::http::status_codes;

const int FileServerOpenAttempts = 5;
// Compared with the end of the request path, so any prefix before them is accepted.
const std::vector<std::string> UploadEndpoints = {"upload/uploadSingleFile", "upload/uploadImage", "file/upload",
                                                  "phrasegroup/importExcelPhrase"};

// Binding to port 0 lets the system pick a free port. The acceptor closes on return, which frees
// the port for the HTTP listener.
int FreeLocalPort()
{
    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor acceptor(
        context, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check comes first, as the subtraction would wrap around for a text shorter than the
    // ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Repeats the values 0 to 250, so a client can predict the contents from the length alone: of 253
// bytes, the last two are 0 and 1. As 251 is no power of two, blocks of 256 bytes differ from
// their neighbours.
std::string PatternBytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}
}

FileServer::FileServer()
{
    // Another process may take the free port before the listener binds it.
    for (int attempt = 1;; ++attempt)
    {
        port_ = FreeLocalPort();
        address_ = "http://127.0.0.1:" + std::to_string(port_);
        // Each attempt needs a new listener, since the address is fixed when it is built.
        listener_ = std::make_unique<web::http::experimental::listener::http_listener>(address_);
        listener_->support([this](http_request request) { Handle(request); });
        try
        {
            listener_->open().wait();
            return;
        }
        catch (const std::exception&)
        {
            // Four failures lead to another port; the fifth reaches the caller.
            if (attempt == FileServerOpenAttempts)
                throw;
        }
    }
}

FileServer::~FileServer()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Set under the lock and signalled before the close, so that held uploads wake and finish
        // instead of waiting for a release that never comes.
        stopping_ = true;
    }
    changed_.notify_all();
    listener_->close().wait();
}

void FileServer::AddFile(const std::string& path, const std::string& bytes)
{
    std::lock_guard<std::mutex> guard(lock_);
    // The key is compared with the request path as it stands, so it needs the leading slash;
    // adding a path again replaces its contents.
    files_[path] = bytes;
}

std::string FileServer::Envelope(const std::string& responseCode, const std::string& errorInfo,
                                 const std::string& url, const std::string& fileToken)
{
    web::json::value data = web::json::value::object();
    data["url"] = web::json::value::string(url);
    data["filetoken"] = web::json::value::string(fileToken);
    web::json::value reply = web::json::value::object();
    reply["responsecode"] = web::json::value::string(responseCode);
    reply["errorinfo"] = web::json::value::string(errorInfo);
    reply["data"] = data;
    return reply.serialize();
}

void FileServer::QueueUploadReply(const Reply& reply)
{
    std::lock_guard<std::mutex> guard(lock_);
    // Replies are used in the order queued, one per upload, whatever the endpoint.
    uploadReplies_.push_back(reply);
}

void FileServer::HoldUploads()
{
    std::lock_guard<std::mutex> guard(lock_);
    holding_ = true;
}

void FileServer::ReleaseUploads()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        holding_ = false;
    }
    changed_.notify_all();
}

std::vector<FileServer::Request> FileServer::GetUploads() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return uploads_;
}

bool FileServer::WaitForUploads(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(lock_);
    // Counts all uploads since the start, including those still held; it returns at once if enough
    // have already come.
    return changed_.wait_for(guard, timeout, [&] { return uploads_.size() >= count; });
}

void FileServer::Handle(http_request request)
{
    if (request.method() == web::http::methods::POST)
        HandleUpload(request);
    else if (request.method() == web::http::methods::GET)
        HandleDownload(request);
    else
        request.reply(status_codes::MethodNotAllowed);
}

void FileServer::HandleDownload(http_request request)
{
    const std::string path = request.relative_uri().path();
    const auto query = web::uri::split_query(request.relative_uri().query());
    const auto delay = query.find("delayMs");
    if (delay != query.end())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(delay->second)));

    std::string bytes;
    bool found = false;
    if (path.rfind("/bytes/", 0) == 0)
    {
        // "/bytes/" has 7 characters, so "/bytes/1000" yields 1000 pattern bytes without a stored
        // file.
        bytes = PatternBytes(std::stoul(path.substr(7)));
        found = true;
    }
    else
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The bytes are copied under the lock, so the reply can be sent without it.
        const auto file = files_.find(path);
        found = file != files_.end();
        if (found)
            bytes = file->second;
    }
    if (!found)
    {
        request.reply(status_codes::NotFound, "<html><body>404 Not Found</body></html>", "text/html");
        return;
    }
    http_response response(status_codes::OK);
    response.set_body(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    request.reply(response);
}

void FileServer::HandleUpload(http_request request)
{
    const std::string path = request.relative_uri().path();
    bool known = false;
    for (const std::string& endpoint : UploadEndpoints)
        known = known || EndsWith(path, endpoint);
    if (!known)
    {
        request.reply(status_codes::NotFound);
        return;
    }
    const std::vector<unsigned char> body = request.extract_vector().get();
    const auto userAgent = request.headers().find(web::http::header_names::user_agent);
    Request received{"POST", path, request.relative_uri().query(), request.headers().content_type(),
                     userAgent == request.headers().end() ? std::string() : userAgent->second,
                     std::string(body.begin(), body.end())};
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Recorded before the hold, so a test can hold uploads, wait for one to arrive and act
        // while its client still waits.
        uploads_.push_back(received);
    }
    changed_.notify_all();
    {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [this] { return !holding_ || stopping_; });
    }
    // Chosen only after the hold, so a reply queued while the upload was held can still be used.
    const Reply reply = NextUploadReply();
    UploadListener listener;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The listener is copied here and called after the lock is released, so it may call back
        // into this server. If several endpoints match, the last one visited wins.
        for (const auto& [endpoint, heard] : uploadListeners_)
            if (EndsWith(path, endpoint))
                listener = heard;
    }
    if (listener)
        listener(received, reply);
    request.reply(reply.httpStatus, reply.body, reply.contentType);
}

void FileServer::SetUploadListener(const std::string& endpoint, UploadListener listener)
{
    std::lock_guard<std::mutex> guard(lock_);
    uploadListeners_[endpoint] = std::move(listener);
}

FileServer::Reply FileServer::NextUploadReply()
{
    std::lock_guard<std::mutex> guard(lock_);
    // Counts uploads with queued replies too: if the first takes a queued reply, the next default
    // one names "upload-2" and "token-2".
    const int number = ++uploadCount_;
    if (!uploadReplies_.empty())
    {
        Reply reply = uploadReplies_.front();
        uploadReplies_.pop_front();
        return reply;
    }
    Reply reply;
    reply.body = Envelope("x200", "ok", address_ + "/files/upload-" + std::to_string(number),
                          "token-" + std::to_string(number));
    return reply;
}
