#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "DownloadLimits.h"

#include "FileTransferStatus.h"
#include "WorkerBase.h"

class FileDownloadTask;
class FileUploadTask;

// Whole-file downloads and uploads for the engine. A transfer starts on the caller's thread;
// its completion waits on the single worker, which then calls the callback. It also keeps
// the logged-in user's remote-to-local file mapping, in memory and in the user's database,
// so a file already on disk is not fetched again.
class FileManager : public WorkerBase
{
public:
    static FileManager* Instance();

    // Replaces the mapping with the one stored for the logged-in user.
    void LoadFileMapping();
    // Empties the in-memory mapping (the stored one stays).
    void ClearFileMapping();
    // True when the URL is mapped to a file that exists.
    bool HasLocalFile(const wxString& url);
    wxString GetLocalFile(const wxString& url);
    // A non-empty local path is also stored.
    void SetFileMapping(const wxString& url, const wxString& localPath);

    // With saveToFile and a mapped file on disk, the callback runs at once on the caller's
    // thread; every other answer comes from the worker.
    void Download(const wxString& url, bool saveToFile, bool useProxy, DownloadCallback callback);
    // To a new temporary file; the mapping is neither read nor written.
    void DownloadFile(const wxString& url, DownloadCallback callback);
    // To the target path; the mapping is updated.
    void DownloadFileEx(const wxString& url, const wxString& targetPath, DownloadCallback callback);
    // Ends every download under way: each answers as failed. The logout calls it, so that no
    // answer of the session keeps writing, or keeps the worker, after it.
    void CancelDownloads();
    // Tests shorten the bounds; a download takes those set when it starts.
    void SetDownloadLimits(const DownloadLimits& limits);
    DownloadLimits GetDownloadLimits();

    // To `requestPath` on the file server.
    void Upload(const wxString& filePath, const wxString& requestPath, UploadCallback callback,
                std::map<wxString, wxString> fields, bool recordMapping);
    // To `requestPath` on `server` (empty: the file server).
    void UploadFile(const wxString& filePath, const wxString& requestPath, UploadCallback callback,
                    const wxString& server, std::map<wxString, wxString> fields, bool recordMapping);

private:
    FileManager();

    void StartDownload(const wxString& url, bool saveToFile, bool useProxy, const wxString& targetPath,
                       DownloadCallback callback, bool recordMapping);
    void Track(const std::shared_ptr<FileDownloadTask>& task);
    void CompleteDownload(const std::shared_ptr<FileDownloadTask>& task, bool recordMapping);
    void CompleteUpload(const std::shared_ptr<FileUploadTask>& task, bool recordMapping);

    std::map<wxString, wxString> fileMapping_;
    DownloadLimits limits_;
    // The downloads started and not yet ended, for the logout to cancel.
    std::vector<std::weak_ptr<FileDownloadTask>> downloads_;
    // A standard mutex, never destroyed through pthread_mutex_destroy: the ThreadSanitizer
    // rule for the ends of wxWidgets' own mutexes (scripts/tsan.supp) cannot cover it.
    std::mutex lock_;
};
