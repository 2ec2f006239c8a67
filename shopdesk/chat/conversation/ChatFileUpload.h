#pragma once

#include <chrono>
#include <functional>

#include <wx/string.h>

class HttpFile;
class IHttpFile;
class MessageHistoryWindow;
class wxTimer;

// The one file a conversation sends at a time: its progress line with the cancel link, the
// cancel, and the end of the transfer, which becomes the file message or a failure notice.
class ChatFileUpload
{
public:
    static constexpr const char* CancelLink = "upload://cancel";

    struct Host
    {
        // A local line in the history, never sent.
        std::function<void(const wxString& text)> notice;
        // Sends the file message to the buyer and shows it; false when it could not go out.
        std::function<bool(const wxString& text)> sendFileMessage;
    };

    ChatFileUpload(MessageHistoryWindow& view, wxTimer& timer, Host host);

    bool IsUploading() const { return uploading_; }
    void SetUploading(bool uploading) { uploading_ = uploading; }
    void Start(HttpFile* file, std::chrono::milliseconds period);
    void UpdateProgress();
    void Cancel();
    // The transfer has ended. Answers false for a transfer that is not this conversation's
    // running one, which it leaves alone.
    bool OnEnded(IHttpFile* file);
    long GetProgressItem() const { return progressItem_; }

    static wxString FailureText(const wxString& reason);
    static wxString FileMessageText(const wxString& path, const wxString& url);

private:
    void WarnError(const wxString& reason);
    void WarnSuccess(const wxString& path, const wxString& url);
    void Stop();

    MessageHistoryWindow& view_;
    wxTimer& timer_;
    Host host_;
    IHttpFile* current_ = nullptr;
    HttpFile* cancellable_ = nullptr;
    long progressItem_ = -1;
    bool uploading_ = false;
    bool cancelled_ = false;
};
