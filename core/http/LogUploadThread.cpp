/*
 * Sends a user's rolled logs from earlier days as one zip archive, then the crash dumps one by
 * one, and deletes what the server accepted. Entry runs both steps in order, and Upload judges
 * each delivery by the reply's code. The threads share a count of living uploads, raised and
 * lowered by constructor and destructor, on which WaitUntilNoneRuns waits.
 */
#include "LogUploadThread.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include <cpprest/base_uri.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "FileUploadTask.h"
#include "FileUploadTaskResult.h"
#include "KeptDumpName.h"

namespace
{
const wxString RolledLogMarker = ".log.";

// Returns full paths, or an empty list when the folder cannot be opened. The listing is complete
// before the caller gets it, so files can be deleted while walking the result.
std::vector<wxString> FilesIn(const wxString& folder, const wxString& pattern)
{
    std::vector<wxString> files;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return files;
    wxString name;
    for (bool found = dir.GetFirst(&name, pattern, wxDIR_FILES); found; found = dir.GetNext(&name))
        files.push_back(folder + wxFileName::GetPathSeparator() + name);
    return files;
}

wxString UploadPath()
{
    return ClientConfig::Instance()->GetIMHttpServer().GetBasePath() + "im/file/upload";
}
}

namespace
{
// The upload threads alive: each is detached and deletes itself.
struct RunningUploads
{
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

RunningUploads& Uploads()
{
    // Created on first use; C++ makes this initialisation thread-safe, so the first callers may
    // come from different threads.
    static RunningUploads uploads;
    return uploads;
}
}

LogUploadThread::LogUploadThread(const wxString& logFolder, const wxString& logName, const wxString& uploadToken)
    : wxThread(wxTHREAD_DETACHED)
    , logFolder_(logFolder)
    , logName_(logName)
    , uploadToken_(uploadToken)
{
    // Counted at construction rather than in Entry, so a wait begun before the thread is scheduled
    // already includes it.
    std::lock_guard<std::mutex> lock(Uploads().mutex);
    ++Uploads().count;
}

LogUploadThread::~LogUploadThread()
{
    // The count changes under the mutex the waiter holds while testing it, so the wake-up cannot
    // fall between its test and its sleep.
    std::lock_guard<std::mutex> lock(Uploads().mutex);
    --Uploads().count;
    Uploads().ended.notify_all();
}

bool LogUploadThread::WaitUntilNoneRuns(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(Uploads().mutex);
    // Returns true at once when the count is 0, and false when uploads are still alive at the end
    // of the timeout.
    return Uploads().ended.wait_for(lock, timeout, [] { return Uploads().count == 0; });
}

wxThread::ExitCode LogUploadThread::Entry()
{
    std::vector<wxString> packed;
    const wxString archive = PackOldLogs(packed);
    if (!archive.empty())
    {
        wxString path = UploadPath() + "?api-version=2";
        if (!uploadToken_.empty())
            path += "&im_token=" + wxString::FromUTF8(web::uri::encode_data_string(uploadToken_.utf8_string()));
        // Both the archive and the logs in it are deleted only after an accepted upload; otherwise
        // the logs stay and are packed again by a later run.
        if (Upload(archive, path, {{"type", "log"}, {"userjid", logName_}}))
        {
            wxRemoveFile(archive);
            for (const wxString& log : packed)
                wxRemoveFile(log);
        }
    }
    // Runs whether or not there were logs to send or their upload succeeded.
    ResendDumps();
    return 0;
}

std::vector<wxString> LogUploadThread::FindOldLogs() const
{
    const wxDateTime today = wxDateTime::Today();
    std::vector<wxString> old;
    for (const wxString& path : FilesIn(logFolder_, logName_ + "*.*"))
    {
        const wxString name = wxFileName(path).GetFullName();
        const int marker = name.Find(RolledLogMarker);
        if (marker == wxNOT_FOUND)
            continue;
        // For "a.log.D" the marker is found at 1 and is 5 long, so the text from 6 on, "D", is
        // read as the date. A plain "a.log" has no such marker and was skipped above.
        const wxString dateText = name.Mid(marker + RolledLogMarker.length());
        wxDateTime date;
        wxString::const_iterator end;
        // Today's rolled log is left for a later day, and a name whose ending is no date is left
        // alone.
        if (date.ParseDate(dateText, &end) && !date.IsSameDate(today))
            old.push_back(path);
    }
    return old;
}

wxString LogUploadThread::PackOldLogs(std::vector<wxString>& packed) const
{
    const std::vector<wxString> logs = FindOldLogs();
    if (logs.empty())
        return wxString();
    wxLogNull quiet;
    // Made with owner-only access and a name nobody else holds.
    wxFile file;
    const wxString temporary = wxFileName::CreateTempFileName(logFolder_ + wxFileName::GetPathSeparator(), &file);
    if (temporary.empty() || !file.IsOpened())
    {
        if (!temporary.empty())
            wxRemoveFile(temporary);
        return wxString();
    }
    {
        // The stream borrows the open file and does not close it. The inner block ends the zip and
        // its stream before the file is closed and renamed.
        wxFileOutputStream out(file);
        wxZipOutputStream zip(out);
        for (const wxString& log : logs)
        {
            wxFFileInputStream in(log);
            // A log that cannot be opened is left out of `packed` too, so Entry does not delete a
            // log that was never sent.
            if (!in.IsOk())
                continue;
            zip.PutNextEntry(wxFileName(log).GetFullName(), wxFileName(log).GetModificationTime());
            zip.Write(in);
            packed.push_back(log);
        }
        zip.Close();
    }
    file.Close();
    const wxString archive = temporary + ".zip";
    if (!wxRenameFile(temporary, archive, true))
        return wxString();
    return archive;
}

void LogUploadThread::ResendDumps() const
{
    for (const wxString& dump : FilesIn(wxString::FromUTF8(AppFolders::DumpFolder()), "*.dmp"))
    {
        std::map<wxString, wxString> fields = {{"type", "dump"}, {"api-version", "2"}};
        // The user comes from the dump's own file name, not from this login, as the dump may
        // belong to another account; without one the field is omitted.
        const wxString userJid = wxString::FromUTF8(KeptDumpName::UserOf(wxFileName(dump).GetFullName().utf8_string()));
        if (!userJid.empty())
            fields["userjid"] = userJid;
        // Each dump stands alone: a failed one stays on disk and the loop goes on with the next.
        if (Upload(dump, UploadPath(), fields))
            wxRemoveFile(dump);
    }
}

bool LogUploadThread::Upload(const wxString& path, const wxString& requestPath,
                             const std::map<wxString, wxString>& fields)
{
    auto task = std::make_shared<FileUploadTask>(path, false, nullptr, fields);
    task->Run(requestPath, wxString());
    const std::unique_ptr<UserTaskResultBase> result = task->End();
    // Null when there is no result or one of another kind, which counts as not delivered.
    const auto* reply = dynamic_cast<const FileUploadTaskResult*>(result.get());
    // A refusal ("x500") is no delivery: the files wait for the next login.
    return reply && reply->GetResponseCode() >= 200 && reply->GetResponseCode() < 300;
}
