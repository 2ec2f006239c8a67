#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <cpprest/http_listener.h>

// The platform's file server on 127.0.0.1: downloads of any size (slow or missing on demand)
// and the multipart upload endpoints, which record what they receive.
//
// GET  /bytes/<n>[?delayMs=<ms>]  n bytes (byte i is i % 251), after the delay
// GET  <path added with AddFile>  that file's bytes
// GET  anything else              404 with an HTML page
// POST .../upload/uploadSingleFile, .../upload/uploadImage, .../file/upload,
//      .../phrasegroup/importExcelPhrase
//                                 recorded; answered by the next scripted reply, else x200;
//                                 a listener of the endpoint hears of it before the reply goes
class FileServer
{
public:
    struct Request
    {
        std::string method;
        std::string path;
        std::string query;
        std::string contentType;
        std::string userAgent;
        std::string body;
    };

    struct Reply
    {
        int httpStatus = 200;
        std::string body;
        std::string contentType = "application/json";
    };

    using UploadListener = std::function<void(const Request& request, const Reply& reply)>;

    FileServer();
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string GetAddress() const { return address_; }
    int GetPort() const { return port_; }

    void AddFile(const std::string& path, const std::string& bytes);

    // The IM envelope an upload reply carries.
    static std::string Envelope(const std::string& responseCode, const std::string& errorInfo,
                                const std::string& url, const std::string& fileToken);
    // Replies for the coming uploads, in order; afterwards uploads get x200 again.
    void QueueUploadReply(const Reply& reply);
    // Uploads then wait, unanswered, until released (or the server stops).
    void HoldUploads();
    void ReleaseUploads();

    // Told of every upload to a path ending in `endpoint`, with the reply it is about to get;
    // runs on the server's pool.
    void SetUploadListener(const std::string& endpoint, UploadListener listener);

    std::vector<Request> GetUploads() const;
    bool WaitForUploads(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    void Handle(web::http::http_request request);
    void HandleDownload(web::http::http_request request);
    void HandleUpload(web::http::http_request request);
    Reply NextUploadReply();

    int port_ = 0;
    std::string address_;
    std::unique_ptr<web::http::experimental::listener::http_listener> listener_;

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::map<std::string, std::string> files_;
    std::map<std::string, UploadListener> uploadListeners_;
    std::deque<Reply> uploadReplies_;
    std::vector<Request> uploads_;
    bool holding_ = false;
    bool stopping_ = false;
    int uploadCount_ = 0;
};
