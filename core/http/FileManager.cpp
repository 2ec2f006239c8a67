/*
 * Starts transfers on the calling thread and finishes them on one worker, which calls the task's
 * End and then the callback. StartDownload and UploadFile share that shape: make a task, run it,
 * and queue its completion with a shared_ptr that keeps the task alive. The completions turn the
 * result into a status and values, and may first record the URL's local path. lock_ guards the
 * mapping, the limits and the list of downloads; it is not recursive, so code that holds it must
 * not call a method that takes it, and the callbacks run without it.
 */
#include "FileManager.h"

#include <algorithm>

#include <wx/filename.h>

#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "FileDownloadTask.h"
#include "FileUploadTask.h"
#include "FileUploadTaskResult.h"

namespace
{
const EncryptedLogger fileManagerLogger("FileManager");
const wxString UploadFailedText = wxString::FromUTF8("文件上传失败");

// The range is half open: 200 and 299 pass, 199 and 300 do not.
bool FileManagerIsSuccessCode(int code)
{
    return code >= 200 && code < 300;
}
}

FileManager* FileManager::Instance()
{
    static FileManager instance;
    return &instance;
}

FileManager::FileManager()
    : WorkerBase(1)
{
}

void FileManager::LoadFileMapping()
{
    std::lock_guard<std::mutex> guard(lock_);
    try
    {
        fileMapping_ = DatabaseManager::Instance()->GetFileMapping();
    }
    catch (const std::exception& error)
    {
        fileManagerLogger.Warn("Load file mapping failed: " + wxString::FromUTF8(error.what()));
        // Without this, a failed load would leave the previous mapping in use.
        fileMapping_.clear();
    }
}

void FileManager::ClearFileMapping()
{
    std::lock_guard<std::mutex> guard(lock_);
    fileMapping_.clear();
}

bool FileManager::HasLocalFile(const wxString& url)
{
    // GetLocalFile takes and frees lock_ itself, so the disk is checked without it. A mapping
    // whose file has been deleted counts as absent and leads to a new download.
    const wxString local = GetLocalFile(url);
    return !local.empty() && wxFileName::FileExists(local);
}

wxString FileManager::GetLocalFile(const wxString& url)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = fileMapping_.find(url);
    return found == fileMapping_.end() ? wxString() : found->second;
}

void FileManager::SetFileMapping(const wxString& url, const wxString& localPath)
{
    std::lock_guard<std::mutex> guard(lock_);
    fileMapping_[url] = localPath;
    // An empty path changes only the entry in memory: lookups then find no file, while the stored
    // mapping is left alone.
    if (localPath.empty())
        return;
    try
    {
        DatabaseManager::Instance()->UpdateFileMapping(url, localPath);
    }
    catch (const std::exception& error)
    {
        // The file stays usable for this session; it is only fetched again after the next login.
        fileManagerLogger.Warn("Store file mapping failed: " + wxString::FromUTF8(error.what()));
    }
}

void FileManager::Download(const wxString& url, bool saveToFile, bool useProxy, DownloadCallback callback)
{
    // A download into memory skips this check and fetches again, because its callback expects a
    // stream and not a path.
    if (saveToFile && HasLocalFile(url))
    {
        if (callback)
            callback(DownloadFinished, wxAny(GetLocalFile(url)));
        return;
    }
    StartDownload(url, saveToFile, useProxy, wxString(), std::move(callback), true);
}

void FileManager::DownloadFile(const wxString& url, DownloadCallback callback)
{
    StartDownload(url, true, false, wxString(), std::move(callback), false);
}

void FileManager::DownloadFileEx(const wxString& url, const wxString& targetPath, DownloadCallback callback)
{
    StartDownload(url, true, false, targetPath, std::move(callback), true);
}

void FileManager::StartDownload(const wxString& url, bool saveToFile, bool useProxy, const wxString& targetPath,
                                DownloadCallback callback, bool recordMapping)
{
    std::shared_ptr<FileDownloadTask> task;
    try
    {
        task = std::make_shared<FileDownloadTask>(url, saveToFile, callback, useProxy, targetPath,
                                                  GetDownloadLimits());
    }
    catch (const std::exception&)
    {
        // The URL came from a peer and is no URI: the caller still hears of it, from the worker.
        EnqueueWork([callback] {
            if (callback)
                callback(DownloadFailed, wxAny(0));
        });
        return;
    }
    // Tracked before Run, so that a CancelDownloads during the start still reaches the task; its
    // cancelled flag then makes End answer with a failure.
    Track(task);
    task->Run();
    // Queued even when Run failed before sending: End is where that failure turns into an answer
    // for the callback.
    EnqueueWork([this, task, recordMapping] { CompleteDownload(task, recordMapping); });
}

void FileManager::Track(const std::shared_ptr<FileDownloadTask>& task)
{
    std::lock_guard<std::mutex> guard(lock_);
    // The list holds weak pointers, so it does not prolong a task's life. Dropping the expired
    // ones at each start keeps it from growing with every download made.
    downloads_.erase(std::remove_if(downloads_.begin(), downloads_.end(),
                                    [](const std::weak_ptr<FileDownloadTask>& known) { return known.expired(); }),
                     downloads_.end());
    downloads_.push_back(task);
}

void FileManager::CancelDownloads()
{
    // The list is taken out under the lock and the tasks are cancelled after its release, so
    // cancelling does not hold up code that needs lock_. For a task already destroyed, lock()
    // gives null and it is skipped.
    std::vector<std::weak_ptr<FileDownloadTask>> running;
    {
        std::lock_guard<std::mutex> guard(lock_);
        running.swap(downloads_);
    }
    for (const std::weak_ptr<FileDownloadTask>& known : running)
        if (const std::shared_ptr<FileDownloadTask> task = known.lock())
            task->Cancel();
}

void FileManager::SetDownloadLimits(const DownloadLimits& limits)
{
    std::lock_guard<std::mutex> guard(lock_);
    limits_ = limits;
}

DownloadLimits FileManager::GetDownloadLimits()
{
    std::lock_guard<std::mutex> guard(lock_);
    return limits_;
}

void FileManager::CompleteDownload(const std::shared_ptr<FileDownloadTask>& task, bool recordMapping)
{
    const DownloadCallback callback = task->GetCallback() ? task->GetCallback() : [](DownloadStatus, const wxAny&) {};
    std::unique_ptr<UserTaskResultBase> ended = task->End();
    auto* result = dynamic_cast<FileDownloadTaskResult*>(ended.get());
    // Only a complete 200 reply counts: an error page must never be taken for the file.
    if (!result || !result->IsComplete())
    {
        callback(DownloadFailed, wxAny(0));
        return;
    }
    if (!result->IsSaveToFile())
    {
        // No mapping is recorded for a stream, even with recordMapping set, as there is no local
        // path to store.
        callback(DownloadFinished, wxAny(result->TakeStream()));
        return;
    }
    // Recorded before the callback runs, so that a lookup of this URL from inside it already finds
    // the file.
    if (recordMapping)
        SetFileMapping(result->GetUrl(), result->GetLocalPath());
    callback(DownloadFinished, wxAny(result->GetLocalPath()));
}

void FileManager::Upload(const wxString& filePath, const wxString& requestPath, UploadCallback callback,
                         std::map<wxString, wxString> fields, bool recordMapping)
{
    UploadFile(filePath, requestPath, std::move(callback), wxString(), std::move(fields), recordMapping);
}

void FileManager::UploadFile(const wxString& filePath, const wxString& requestPath, UploadCallback callback,
                             const wxString& server, std::map<wxString, wxString> fields, bool recordMapping)
{
    // Uploads are not tracked, so CancelDownloads does not reach them.
    auto task = std::make_shared<FileUploadTask>(filePath, true, std::move(callback), fields);
    task->Run(requestPath, server);
    EnqueueWork([this, task, recordMapping] { CompleteUpload(task, recordMapping); });
}

void FileManager::CompleteUpload(const std::shared_ptr<FileUploadTask>& task, bool recordMapping)
{
    const UploadCallback callback =
        task->GetCallback() ? task->GetCallback() : [](UploadStatus, const wxAny&, const wxAny&) {};
    std::unique_ptr<UserTaskResultBase> ended = task->End();
    auto* result = dynamic_cast<FileUploadTaskResult*>(ended.get());
    // Any other result type means that there is no reply to quote, so the fixed text is given; a
    // reply with a failing code brings its own error text below.
    if (!result)
    {
        callback(UploadFailed, wxAny(0), wxAny(UploadFailedText));
        return;
    }
    if (!FileManagerIsSuccessCode(result->GetResponseCode()))
    {
        callback(UploadFailed, wxAny(0), wxAny(result->GetErrorInfo()));
        return;
    }
    if (recordMapping)
        SetFileMapping(result->GetUrl(), result->GetLocalPath());
    callback(UploadFinished, wxAny(result->GetUrl()), wxAny(result->GetLocalPath()));
}
