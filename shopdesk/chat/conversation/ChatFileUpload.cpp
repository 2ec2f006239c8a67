/*
 * Follows one file transfer from Start to OnEnded and mirrors it in a single history line. Start
 * takes the job and starts the timer, UpdateProgress creates the line once and then rewrites it,
 * and OnEnded decides between file message, failure notice and silence. The job is held through
 * two pointers: current_ identifies it until its end is reported, while cancellable_ is dropped as
 * soon as a cancel is requested. The timer's events are not handled here, so the owner has to call
 * UpdateProgress.
 */
#include "chat/conversation/ChatFileUpload.h"

#include <wx/filename.h>
#include <wx/timer.h>

#include "EncryptedLogger.h"
#include "HttpFile.h"
#include "HttpFileUploadResult.h"
#include "MessageHistoryWindow.h"

namespace
{
// The first two are compared with the transfer's own error code, the last with the server's
// response code; the two 200s are separate checks.
const int UploadCancelledCode = 105;
const int UploadDoneCode = 200;
const int UploadAccepted = 200;

const EncryptedLogger& UploadLogger()
{
    static const EncryptedLogger logger("ChatPanel");
    return logger;
}
}

// Both Host callbacks are called without a test, and an empty std::function would throw, so both
// must be set.
ChatFileUpload::ChatFileUpload(MessageHistoryWindow& view, wxTimer& timer, Host host)
    : view_(view), timer_(timer), host_(std::move(host))
{
}

void ChatFileUpload::Start(HttpFile* file, std::chrono::milliseconds period)
{
    current_ = file;
    cancellable_ = file;
    cancelled_ = false;
    uploading_ = true;
    // With -1 the first UpdateProgress appends a new line instead of rewriting the previous
    // upload's.
    progressItem_ = -1;
    timer_.Start(static_cast<int>(period.count()));
    view_.SetHyperlinkTextUrl(CancelLink);
}

void ChatFileUpload::UpdateProgress()
{
    if (!current_)
        return;
    const int percent = static_cast<int>(current_->GetFileUpLoadProgress());
    const wxString text = wxString::Format(wxString::FromUTF8("文件上传中...%d%%  "), percent);
    if (progressItem_ != -1)
    {
        view_.UpdateSystemMessageContent(progressItem_, text);
        return;
    }
    view_.AppendSystemMessageCancel(text, CancelLink, wxDateTime::Now());
    view_.ScrollToBottom();
    // Read right after the append, while the new line is still the current item; later updates go
    // to this id.
    progressItem_ = view_.GetCurrentItemId();
    view_.SetUploadCancelFlag(progressItem_, true);
}

// Tells the user at once and does not wait for the transfer to stop. current_ stays set so that
// OnEnded still recognises the job.
void ChatFileUpload::Cancel()
{
    if (!current_)
        return;
    host_.notice(wxString::FromUTF8("文件上传已取消"));
    uploading_ = false;
    view_.SetUploadCancelFlag(progressItem_, false);
    if (cancellable_)
        cancellable_->CancelUpLoad();
    // The transfer ends as cancelled later; only that end forgets it.
    cancellable_ = nullptr;
    cancelled_ = true;
    timer_.Stop();
}

// The order of the tests matters. The cancel is tested before the other codes, so a cancelled
// transfer is only logged and gives no second notice. The test for a missing upload result comes
// before the success branch, which dereferences it. A result that has not reached Ended returns
// early and keeps the job.
bool ChatFileUpload::OnEnded(IHttpFile* file)
{
    if (!file || file != current_)
        return false;
    const std::shared_ptr<IHttpFileResult> result = file->GetResult();
    const auto* upload = dynamic_cast<const HttpFileUploadResult*>(result.get());
    if (!result)
        WarnError(wxString());
    // The HTTP client of this platform reports its own cancel code, not the server's.
    else if (cancelled_ || result->GetErrorCode() == UploadCancelledCode)
        UploadLogger().Info(wxString::FromUTF8("文件上传已经取消"));
    else if (result->GetErrorCode() != UploadDoneCode)
        WarnError(result->GetErrorInfo());
    else if (result->GetStatus() == IHttpFileResult::Ended && (!upload || upload->GetResponseCode() != UploadAccepted))
        WarnError(wxString());
    else if (result->GetStatus() == IHttpFileResult::Ended)
        WarnSuccess(file->GetFilePath(), upload->GetFileUrl());
    else
        return true;
    // The delegate frees the job once its end is handed round.
    current_ = nullptr;
    cancellable_ = nullptr;
    return true;
}

// A reason of 12 characters keeps its first 10, and one of a single character is used whole.
wxString ChatFileUpload::FailureText(const wxString& reason)
{
    if (reason.empty())
        return wxString::FromUTF8("文件上传失败！");
    // The server's reasons end in two characters of punctuation the sentence supplies itself.
    const wxString shortened = reason.length() < 2 ? reason : reason.Left(reason.length() - 2);
    return wxString::Format(wxString::FromUTF8("由于%s，文件上传失败！"), shortened);
}

// For docs/a.txt the message names just a.txt.
wxString ChatFileUpload::FileMessageText(const wxString& path, const wxString& url)
{
    // Only the name goes to the buyer, never the merchant's folders.
    return wxString::Format(wxString::FromUTF8("文件：[%s]；已完成，[%s]"), wxFileName(path).GetFullName(), url);
}

void ChatFileUpload::WarnError(const wxString& reason)
{
    const wxString text = FailureText(reason);
    host_.notice(text);
    Stop();
    UploadLogger().Info(text);
}

void ChatFileUpload::WarnSuccess(const wxString& path, const wxString& url)
{
    // Brings the line to its last percentage. This needs current_, so OnEnded clears the pointers
    // only afterwards.
    UpdateProgress();
    const wxString text = FileMessageText(path, url);
    UploadLogger().Info(text);
    if (!host_.sendFileMessage(text))
        host_.notice(wxString::FromUTF8("文件上传失败！"));
    Stop();
}

// Leaves the job pointers to OnEnded and keeps progressItem_, so GetProgressItem stays valid until
// the next Start.
void ChatFileUpload::Stop()
{
    uploading_ = false;
    view_.SetUploadCancelFlag(progressItem_, false);
    timer_.Stop();
}
