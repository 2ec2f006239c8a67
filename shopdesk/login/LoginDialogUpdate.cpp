// The login window's version check and the update it may lead to.
#include "login/LoginDialog.h"

#include <wx/filename.h>

#include "CustomComboBox.h"
#include "EncryptedLogger.h"
#include "Hasher.h"
#include "HttpFileDownloadResult.h"
#include "IMClient.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "app/updater/UpdateLauncher.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"
#include "dialogs/DialogLook.h"
#include "dialogs/HtmlText.h"
#include "dialogs/UserProgressDialog.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/UserTipTitleDialog.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/QueryUpdateVerInfoResult.h"
#include "protocol/ShopdeskVersion.h"

namespace
{
const wxSize UpdatePromptSize(470, 240);
const wxSize DownloadFailedSize(450, 200);
const wxSize PackageRefusedSize(380, 160);
constexpr int UpdatePackageKind = 37;

// The logger is built on the first call, so its construction does not depend on the order in which
// static objects are initialised.
const EncryptedLogger& UpdateLog()
{
    static const EncryptedLogger logger("MainDialog");
    return logger;
}

// A transfer counts only when it ended with the whole body: status 4 and code 200.
bool TransferSucceeded(IHttpFile* file)
{
    const std::shared_ptr<IHttpFileResult> result = file->GetResult();
    const wxString path = file->GetFilePath();
    // The path and file tests catch a transfer that reports success but left nothing on disk for
    // RunUpdater to hash and launch.
    return result && result->GetStatus() == IHttpFileResult::Ended && result->GetErrorCode() == 200 &&
           !path.empty() && wxFileExists(path);
}
}

// Only posts the question. The login goes on, or the fields are given back, when the answer is
// handled in OnQueryUpdateVerInfo.
void LoginDialog::CheckVersion()
{
    EnableInput(false, true);
    ShowMessage(wxString::FromUTF8("版本检测中......"));
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* request = http.CreateHttpMessage(this, MSG_CHECK_VERSION);
    request->SetAddress("im/versioninfo/checkversionupdate");
    // OnQueryUpdateVerInfo casts the answer back to this very type. With another parser here the
    // cast gives null and each check counts as failed.
    request->SetMsgResult(new QueryUpdateVerInfoResult);
    request->AddParam("version", ShopdeskVersion::Version(), true);
    request->AddParam("device", "1", true);
    request->SetTokenCheck(false);
    request->AddParam("type", "2", true);
    http.PostHttpMessage(request);
}

// Decides how the login continues. A failed check gives the fields back. An answer without a link,
// with another state than "1" or "2", or with an address that is not allowed goes straight to
// DoLogin. What remains is put to the user by AskUpdate.
void LoginDialog::OnQueryUpdateVerInfo(IMsg* answer)
{
    // The cast gives null both for a missing result and for one of another type, so the two share
    // the failure branch with a bad HTTP status.
    auto* reply = dynamic_cast<QueryUpdateVerInfoResult*>(answer->GetMsgResult());
    if (!reply || !reply->IsHttpOk())
    {
        EnableInput(true, false);
        RecheckFields();
        ShowMessage(wxString::FromUTF8("版本检测失败，暂时无法连接服务器"));
        m_helpButton->Show();
        m_helpButton->Refresh();
        // Showing the button changes how the row's space is divided, so the row is laid out again.
        m_messageRow->Layout();
        return;
    }
    // The check is over: the line is left to the login's own steps.
    ShowMessage(wxString());
    const wxString newUrl = reply->GetNewUrl();
    if (newUrl.empty())
    {
        UpdateLog().Info("download link of new version is empty!");
        DoLogin();
        return;
    }
    const wxString state = reply->GetState();
    // State "1" offers an update that may be put off and "2" forces it. Any other text, such as
    // "0" or an empty one, means no prompt and a plain login.
    if (state != "1" && state != "2")
    {
        DoLogin();
        return;
    }
    // The address is tested before the prompt, so the user is not asked about a package that would
    // then be refused.
    if (!UpdateLauncher::IsAllowedPackageAddress(newUrl))
    {
        // A package from anywhere else is never fetched; the login goes on as without one.
        UpdateLog().Warn("The update package address is neither https nor one of the configured servers.");
        DoLogin();
        return;
    }
    AskUpdate(state == "2", reply->GetNewDescription(), newUrl, reply->GetFileHash());
}

// Shows the prompt modally and acts on its result. wxID_OK starts the first download, as attempt
// 0. wxID_CANCEL logs in when the update is optional but ends the session when it is forced. Any
// other result only gives the input back.
void LoginDialog::AskUpdate(bool forced, const wxString& description, const wxString& url, const wxString& hash)
{
    UserTipTitleDialog prompt(this);
    prompt.SetSize(UpdatePromptSize);
    prompt.CentreOnScreen();
    prompt.m_topMost = false;
    prompt.m_showCloseButton = true;
    prompt.SetTitle(wxString::FromUTF8("版本需要升级，请更新使用~"));
    prompt.SetTitleColor(ThemeProvider::Instance()->GetColor(ThemeColour::PrimaryText));
    prompt.SetTitleFont(DialogLook::Font(16, true));
    prompt.m_firstButton->Show();
    prompt.m_firstButton->SetLabelText(wxString::FromUTF8("下载并更新"));
    if (!forced)
    {
        prompt.m_secondButton->Show();
        prompt.m_secondButton->SetLabelText(wxString::FromUTF8("暂不更新"));
    }
    // The heading is joined with the same newline that is passed as separator, so it stands as a
    // line of its own before the description.
    prompt.SetListItems(wxString::FromUTF8("本次优化：") + "\n" + description, '\n');
    const int answer = prompt.ShowModal();
    if (answer == wxID_OK)
        DownloadUpdate(url, hash, 0);
    else if (answer == wxID_CANCEL && forced)
        MainUi::Instance()->GetSession().PostExit();
    else if (answer == wxID_CANCEL)
        DoLogin();
    else
        EnableInput(true, true);
}

// Starts one download of the package. The digest and the attempt number travel with the file as
// "hash" and "times", so RunUpdater can judge the result and repeat the download from the file
// alone, without members of the window.
void LoginDialog::DownloadUpdate(const wxString& url, const wxString& hash, int attempt)
{
    // On a repeat this comes before the new dialog is made. Otherwise the pointer to an older one
    // would be overwritten and that window could no longer be closed.
    CloseProgressDialog();
    progressDialog_ = new UserProgressDialog(this);
    progressDialog_->m_pulseTimer.Start(UserProgressDialog::PulsePeriodMs);
    progressDialog_->Show();
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpFile* file = http.CreateHttpFile(this, UpdatePackageKind);
    file->SetFileUrl(url);
    file->AddParam("hash", hash, false);
    file->AddParam("times", wxString::Format("%d", attempt), false);
    file->SetResult(std::make_shared<HttpFileDownloadResult>());
    // False means the manager did not take the file, so it still belongs to this method and is
    // deleted here. After a true return it must not be touched.
    if (!IMClient::Instance()->GetHttpFileManager()->DownloadHttpFile(file, http.BoundFileCallback()))
    {
        delete file;
        CloseProgressDialog();
        EnableInput(true, true);
    }
}

// Handles the end of a download in a fixed order: the transfer, then the digest, then the launch.
// Each failure closes the progress dialog and leaves the method, so the updater is reached only by
// a complete file whose SHA-1 matches.
void LoginDialog::RunUpdater(IHttpFile* file)
{
    const wxString url = file->GetFileUrl();
    const wxString path = file->GetFilePath();
    if (!TransferSucceeded(file))
    {
        CloseProgressDialog();
        // A broken transfer may leave part of the package behind. The path can also be empty, and
        // then there is nothing to remove.
        if (!path.empty())
            wxRemoveFile(path);
        ShowDownloadFailure(wxString::FromUTF8("下载失败，请检查网络并重新启动登录，或点击"), url, DownloadFailedSize);
        EnableInput(true, true);
        return;
    }
    long attempt = 0;
    file->GetParam("times").ToLong(&attempt);
    const wxString expected = file->GetParam("hash");
    // Without a digest nothing says the package is the one the server meant: never run it.
    const bool good = !expected.empty() && Hasher::CompareFileSHA1(path, expected);
    if (!good)
    {
        CloseProgressDialog();
        // The refused package is deleted before a repeat is considered, so it does not stay on
        // disk.
        wxRemoveFile(path);
        // A mismatch on attempt 0 downloads once more as attempt 1, and a mismatch there gives up,
        // so a package is fetched at most twice. Without a digest a repeat could not pass either,
        // so it gives up at once.
        if (attempt >= 1 || expected.empty())
        {
            ShowDownloadFailure(wxString::FromUTF8("下载升级包失败，请点击"), url, PackageRefusedSize);
            EnableInput(true, true);
        }
        else
            DownloadUpdate(url, expected, static_cast<int>(attempt) + 1);
        return;
    }
    if (!UpdateLauncher::Launch(path))
    {
        CloseProgressDialog();
        EnableInput(true, true);
        return;
    }
    // The exit is requested only once the updater has been started. If the launch fails, this
    // program keeps running and takes input again.
    MainUi::Instance()->GetSession().PostExit();
}

void LoginDialog::ShowDownloadFailure(const wxString& lead, const wxString& url, const wxSize& size)
{
    // The address goes into the markup twice, as the link's target and as its text, so it is
    // escaped once and used for both.
    const wxString address = EscapeHtml(url);
    UserTipDialog tip(this);
    tip.SetSize(size);
    tip.SetMessage(EscapeHtml(lead) + wxString::Format("<a href='%s' target='_blank'>%s</a>", address, address) +
                   wxString::FromUTF8("进行下载"));
    tip.SetFirstButtonLabel(wxString::FromUTF8("确定"));
    // The tip is modal, so RunUpdater enables the input only after it has been closed.
    tip.ShowModal();
}

void LoginDialog::CloseProgressDialog()
{
    if (!progressDialog_)
        return;
    // wxWidgets may delay the deletion of a top-level window after Destroy. Clearing the pointer
    // at once makes a second call harmless, as when RunUpdater closes the dialog and
    // DownloadUpdate does so again.
    progressDialog_->Destroy();
    progressDialog_ = nullptr;
}
