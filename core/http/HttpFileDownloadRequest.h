#pragma once

#include <cpprest/http_client.h>
#include <pplx/pplxtasks.h>

#include "HttpRequestBase.h"
#include "IHttpFile.h"

class HttpFile;

// The streamed GET of one HttpFile: the body goes to the file's result in 64 KiB chunks and
// is never held whole.
class HttpFileDownloadRequest : public HttpRequestBase
{
public:
    static constexpr size_t ChunkSize = 65536;

    explicit HttpFileDownloadRequest(HttpFile* file);
    ~HttpFileDownloadRequest() override = default;

    // Issues the GET and returns; the rest runs on the HTTP client's threads and ends with
    // exactly one final callback.
    void Begin();

private:
    pplx::task<void> OnResponse(const web::http::http_response& response);
    pplx::task<void> ReadChunks(concurrency::streams::istream body, HttpFileCallback callback);
    void Finish(pplx::task<void> chain);

    pplx::task<void> running_;
    HttpFile* file_;
};
