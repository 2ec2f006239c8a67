/*
 * Fetches a URL with GET and feeds the body to the file's result piece by piece. Begin starts a
 * task chain: OnResponse records the status, ReadChunks loops over FillChunk, and Finish closes
 * the result and makes the last callback. Errors from the earlier steps travel down the chain to
 * Finish, which turns them into a code and a text.
 */
#include "HttpFileDownloadRequest.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include "HttpFile.h"
#include "RequestAddress.h"

namespace
{
const int HttpFileDownloadRequestStatusOk = 200;
const int TransferFailed = -1;

using Chunk = std::vector<unsigned char>;

// Shared by the successive reads of one chunk, so the buffer stays alive while a read is pending.
struct PartialChunk
{
    Chunk bytes = Chunk(HttpFileDownloadRequest::ChunkSize);
    size_t filled = 0;
};

// A stream read may stop short of the requested count before the end of the body, so a chunk
// is read until it is full or the body is over.
pplx::task<Chunk> FillChunk(concurrency::streams::istream body, std::shared_ptr<PartialChunk> chunk)
{
    unsigned char* free = chunk->bytes.data() + chunk->filled;
    return body.streambuf()
        .getn(free, HttpFileDownloadRequest::ChunkSize - chunk->filled)
        .then([body, chunk](size_t read) -> pplx::task<Chunk> {
            chunk->filled += read;
            // Reads of 40000 and 25536 bytes make one full chunk of 65536; a read of 0 marks the
            // end of the body.
            if (read != 0 && chunk->filled < HttpFileDownloadRequest::ChunkSize)
                return FillChunk(body, chunk);
            chunk->bytes.resize(chunk->filled);
            return pplx::task_from_result(std::move(chunk->bytes));
        });
}
}

HttpFileDownloadRequest::HttpFileDownloadRequest(HttpFile* file)
    : file_(file)
{
}

void HttpFileDownloadRequest::Begin()
{
    pplx::task<void> chain;
    // The client must outlive the body's last read, not only the response headers.
    std::shared_ptr<web::http::client::http_client> client;
    try
    {
        const RequestAddress address = RequestAddress::Split(file_->GetFileUrl());
        client = CreateClient(address.server);
        chain = client->request(web::http::methods::GET, address.path.utf8_string())
                    .then([this](const web::http::http_response& response) { return OnResponse(response); });
    }
    catch (...)
    {
        // An exception thrown before the request is out becomes a failed task, so Finish runs for
        // it too.
        chain = pplx::task_from_exception<void>(std::current_exception());
    }
    // A continuation that takes the task itself also runs after a failure; one that takes a plain
    // value would be skipped.
    running_ = chain.then([this, client](pplx::task<void> finished) { Finish(finished); });
}

pplx::task<void> HttpFileDownloadRequest::OnResponse(const web::http::http_response& response)
{
    std::shared_ptr<IHttpFileResult> result = file_->GetResult();
    result->SetErrorCode(response.status_code());
    result->SetErrorInfo(wxString::FromUTF8(response.reason_phrase()));
    if (response.status_code() != HttpFileDownloadRequestStatusOk)
        return pplx::task_from_result();
    const HttpFileCallback callback = file_->GetCallbackHttpFileResult();
    // Must follow the setting of the code above, as Begin may replace 200 with CannotOpenTarget.
    result->Begin(file_, response.headers().content_length());
    return ReadChunks(response.body(), callback);
}

pplx::task<void> HttpFileDownloadRequest::ReadChunks(concurrency::streams::istream body, HttpFileCallback callback)
{
    return FillChunk(body, std::make_shared<PartialChunk>()).then([this, body, callback](Chunk chunk) -> pplx::task<void> {
        // A chunk that is not full means the body is over. A body of 150000 bytes comes as 65536,
        // 65536 and 18928: two callbacks are made here and the last one by Finish.
        const bool full = chunk.size() == ChunkSize;
        file_->GetResult()->Progress(chunk);
        if (!full)
            return pplx::task_from_result();
        callback(file_);
        return ReadChunks(body, callback);
    });
}

void HttpFileDownloadRequest::Finish(pplx::task<void> chain)
{
    std::shared_ptr<IHttpFileResult> result = file_->GetResult();
    bool failed = true;
    try
    {
        // Rethrows whatever the chain failed with. The specific types are caught ahead of
        // std::exception, which is their base.
        chain.get();
        failed = false;
    }
    catch (const web::http::http_exception& error)
    {
        result->SetErrorCode(error.error_code().value());
        result->SetErrorInfo(wxString::FromUTF8(error.what()));
    }
    catch (const pplx::task_canceled&)
    {
        result->SetErrorInfo("User cancelled.");
    }
    catch (const std::exception& error)
    {
        result->SetErrorInfo(wxString::FromUTF8(error.what()));
    }
    catch (...)
    {
        result->SetErrorInfo("exception with no reason");
    }
    // Read before End, which sets the status to Ended. On a fresh result, Constructed means that
    // no target was opened, so a file already at that path is left alone.
    const bool begun = result->GetStatus() != IHttpFileResult::Constructed;
    result->End();
    if (failed)
    {
        // A body broken off after the 200 must neither look finished nor stay on disk.
        if (result->GetErrorCode() == HttpFileDownloadRequestStatusOk)
            result->SetErrorCode(TransferFailed);
        if (begun)
        {
            // End has closed the file by now; wxLogNull keeps a failed removal out of the log.
            wxLogNull quiet;
            wxRemoveFile(file_->GetFilePath());
        }
    }
    if (const HttpFileCallback callback = file_->GetCallbackHttpFileResult())
        callback(file_);
}
