#pragma once

#include <chrono>
#include <map>
#include <vector>

#include <wx/string.h>
#include <wx/thread.h>

// Once per login: sends the user's rolled logs of other days as one zip archive, then every
// crash dump the crash uploader left behind, each to the IM upload service. A file is
// deleted only after the server accepted it. Runs detached and deletes itself.
class LogUploadThread : public wxThread
{
public:
    // `logName` is the base name of the log files (the user's JID); `uploadToken` may be empty.
    LogUploadThread(const wxString& logFolder, const wxString& logName, const wxString& uploadToken);
    ~LogUploadThread() override;

    // Waits until no upload thread is left, at most `timeout`; answers whether none is. A
    // process must not end while one runs: its requests would meet the network library's
    // statics being destroyed.
    static bool WaitUntilNoneRuns(std::chrono::milliseconds timeout);

protected:
    ExitCode Entry() override;

private:
    // The archive's path, empty when there is nothing to send; `packed` gets the logs in it.
    wxString PackOldLogs(std::vector<wxString>& packed) const;
    std::vector<wxString> FindOldLogs() const;
    void ResendDumps() const;
    static bool Upload(const wxString& path, const wxString& requestPath, const std::map<wxString, wxString>& fields);

    wxString logFolder_;
    wxString logName_;
    wxString uploadToken_;
};
