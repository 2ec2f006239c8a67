/*
 * Checks that a job is an HttpFile, a null job failing the test too, and starts its transfer.
 */
#include "HttpFileManager.h"

#include "ClientConfig.h"
#include "HttpFile.h"

bool HttpFileManager::UploadHttpFile(IHttpFile* job, HttpFileCallback callback)
{
    HttpFile* file = dynamic_cast<HttpFile*>(job);
    if (!file)
        return false;
    const HttpServerConfig& server = ClientConfig::Instance()->GetFileHttpServer();
    // A file address of the job's own replaces the base path, not the server.
    wxString address = file->GetFileAddress();
    if (address.empty())
        address = server.GetBasePath();
    // The URL is rewritten in place, so a relative one must be set again before the same job is
    // uploaded once more.
    file->SetFileUrl(server.GetFullServer() + address + file->GetFileUrl());
    file->Upload(std::move(callback));
    return true;
}

bool HttpFileManager::DownloadHttpFile(IHttpFile* job, HttpFileCallback callback)
{
    HttpFile* file = dynamic_cast<HttpFile*>(job);
    if (!file)
        return false;
    file->Download(std::move(callback));
    return true;
}
