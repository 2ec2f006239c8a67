/*
 * Saves shortcut phrases to a spreadsheet on disk and imports them from a file the merchant
 * uploads. An export picks a folder, checks the target and starts a download whose outcome comes
 * back through OnFileAnswer. An import takes longer: the dialog runs, UploadPhraseFile sends the
 * file, its answer starts a fresh phrase query, and OnPhraseQueryResult stores the phrases and
 * reports to the dialog. The dialog and awaitingImportQuery_ are the state that links these steps,
 * so the handlers check both when an answer arrives.
 */
#include "chat/flows/ChatPhraseFiles.h"

#include <sys/stat.h>

#include <wx/filename.h>

#include "ClientConfig.h"
#include "HttpFile.h"
#include "HttpFileUploadResult.h"
#include "ShortcutPhraseQueryTaskResult.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/ChatUiParam.h"
#include "bus/PhraseCommand.h"
#include "bus/PhraseExportPayload.h"
#include "bus/PhraseRefreshPayload.h"
#include "bus/PhraseUploadPayload.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamHttpFile.h"
#include "bus/UiUpdateBase.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/OptimizeDirDialog.h"
#include "dialogs/UserTipDialog.h"
#include "phrases/PhraseSheetAddress.h"

namespace
{
// Compared with the transport's code for both transfers and also with the server's own response
// code inside an upload answer.
constexpr int FilesHttpOk = 200;
// Marks a transfer as phrase work. UploadPhraseFile writes the same value as the text "1", so the
// two must change together.
constexpr unsigned long FilesPhraseTransfer = 1;
const bool FilesKept = false;

// A missing or malformed purpose reads as 0, as a conversation's own upload carries none.
unsigned long FilesPurpose(const IHttpFile& file, const char* key)
{
    unsigned long purpose = 0;
    return file.GetParam(key).ToULong(&purpose) ? purpose : 0;
}

wxString FilesPickFolder(wxWindow* parent)
{
    OptimizeDirDialog picker(parent, wxString::FromUTF8("请选择导出文件目录"), wxString(),
                             wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    return picker.ShowModal() == wxID_OK ? picker.GetPath() : wxString();
}

void FilesShowTip(wxWindow* parent, const wxString& text)
{
    UserTipDialog tip(parent);
    tip.SetPlainMessage(text);
    tip.SetFirstButtonLabel(wxString::FromUTF8("确定"));
    tip.ShowModal();
}
} // namespace

// The three pointers are kept as given and must outlive this object. The folder picker, tip and
// dialog runner start as real modal boxes and can be replaced through the setters.
ChatPhraseFiles::ChatPhraseFiles(wxWindow* window, UiUpdateBase* owner, HttpTranscationDelegate* transcation)
    : window_(window)
    , owner_(owner)
    , transcation_(transcation)
    , folderPicker_(FilesPickFolder)
    , tipRunner_(FilesShowTip)
    , dialogRunner_([](PhraseImportDialog& dialog) { return dialog.ShowModal(); })
{
}

// For the folder "C:\out" on 5 March 2024 this gives "C:/out/20240305-导出短语.xls". The name holds
// only the day, so a second export on that day into the same folder meets the first one's file,
// which CanWriteExport then judges.
wxString ChatPhraseFiles::ExportFileName(const wxString& folder, const wxDateTime& day)
{
    wxString path = folder;
    path.Replace("\\", "/");
    return path + "/" + day.Format("%Y%m%d") + wxString::FromUTF8("-导出短语.xls");
}

bool ChatPhraseFiles::CanWriteExport(const wxString& path)
{
    if (!wxFileName::Exists(path))
        return true;
    // The permission bits are read as well: the superuser may write anything, yet a file
    // its owner made read-only is not to be overwritten.
    struct stat status {};
    // Mode 0444 has none of the three write bits and is refused here, as is a file that stat
    // cannot read. Mode 0644 passes, and IsFileWritable then decides for the current user.
    const bool markedWritable = ::stat(path.fn_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
    return markedWritable && wxFileName::IsFileReadable(path) && wxFileName::IsFileWritable(path);
}

void ChatPhraseFiles::ExportPhrases(const UiParam& param)
{
    const PhraseExportPayload source = PhraseExportPayload::ReadFrom(param);
    const wxString folder = folderPicker_(window_);
    if (folder.empty())
        return;
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    const HttpServerConfig& server = ClientConfig::Instance()->GetIMHttpServer();
    // Without a signed-in user the address is still built, with an empty token.
    const wxString address =
        server.GetFullServer() + server.GetBasePath()
        + PhraseSheetAddress::Export(source.type, source.foreign, user ? user->GetIMToken() : wxString());
    const wxString path = ExportFileName(folder, wxDateTime::Today());
    // Checked before the download starts, so a target that cannot be replaced costs no request and
    // its old content stays.
    if (!CanWriteExport(path))
    {
        tipRunner_(window_, wxString::FromUTF8("该文件已在其它程序中被打开，无法编辑！"));
        return;
    }
    transcation_->DownloadFile(address, path);
}

void ChatPhraseFiles::ShowPhraseImport()
{
    // One dialog serves every import and is created again only if the previous one was destroyed,
    // which the weak reference shows as null.
    if (!importDialog_)
    {
        importDialog_ = new PhraseImportDialog(window_);
        importDialog_->SetOwnerModule(owner_);
        importDialog_->Hide();
    }
    // The dialog may be destroyed while it runs, so the weak reference is tested again before it
    // is used.
    if (dialogRunner_(*importDialog_) == wxID_OK && importDialog_)
        importDialog_->Hide();
}

void ChatPhraseFiles::UploadPhraseFile(const UiParam& param)
{
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpFile* file = http.CreateHttpFile(owner_, UploadKind);
    // The address takes just the server's base path; the rest of the target comes from the
    // payload's uri.
    file->SetFileAddress(ClientConfig::Instance()->GetIMHttpServer().GetBasePath());
    const PhraseUploadPayload upload = PhraseUploadPayload::ReadFrom(param);
    file->SetFileUrl(upload.uri);
    file->SetFilePath(upload.filePath);
    // OnPhraseImportUploaded casts the result back to this type and ignores the answer if the cast
    // fails, so a different result class here would leave the dialog waiting.
    file->SetResult(std::make_shared<HttpFileUploadResult>());
    file->AddParam("file_upload_type", "1", FilesKept);
    http.UploadHttpFile(file);
}

void ChatPhraseFiles::OnFileAnswer(UiParamHttpFile& param)
{
    IHttpFile* file = param.GetFile();
    if (!file)
        return;
    // The kind is the first filter and the purpose parameter the second: a file of either kind
    // that was not sent for phrases is passed over without a word to the merchant.
    if (file->GetHttpFileType() == DownloadKind)
        OnDownloadAnswer(*file);
    else if (file->GetHttpFileType() == UploadKind)
        OnUploadAnswer(param);
}

void ChatPhraseFiles::OnDownloadAnswer(IHttpFile& file)
{
    if (FilesPurpose(file, "file_download_type") != FilesPhraseTransfer)
        return;
    const std::shared_ptr<IHttpFileResult> result = file.GetResult();
    // A download reports itself finished whatever the server answered: only a 200 brought
    // the file.
    const bool exported = result && result->IsOk() && result->GetErrorCode() == FilesHttpOk;
    tipRunner_(window_, exported ? wxString::FromUTF8("导出文件成功！") : wxString::FromUTF8("导出文件失败，文件下载地址不可用！"));
}

void ChatPhraseFiles::OnUploadAnswer(UiParamHttpFile& param)
{
    // A conversation's own upload reaches its panel as the file answer the window hands on.
    IHttpFile& file = *param.GetFile();
    if (FilesPurpose(file, "file_upload_type") == FilesPhraseTransfer)
        OnPhraseImportUploaded(file);
}

bool ChatPhraseFiles::IsImportShown() const
{
    return importDialog_ && importDialog_->IsShown();
}

// Acts only on an ended upload while the dialog is showing; that test also guards each later use
// of importDialog_. The transport code is judged first, then the server's own code: 200 and 200
// starts the phrase query, 200 with another nonzero code shows the server's reason, and 200 with 0
// resets the form with an empty text.
void ChatPhraseFiles::OnPhraseImportUploaded(IHttpFile& file)
{
    const auto result = std::dynamic_pointer_cast<HttpFileUploadResult>(file.GetResult());
    if (!IsImportShown() || !result || result->GetStatus() != IHttpFileResult::Ended)
        return;
    const wxString failed = wxString::FromUTF8("导入失败，失败原因：");
    if (result->GetErrorCode() != FilesHttpOk)
        importDialog_->ResetForm(failed + result->GetErrorInfo());
    else if (result->GetUserResponseCode() == FilesHttpOk)
        RequeryImportedPhrases();
    else if (result->GetUserResponseCode() != 0)
        importDialog_->ResetForm(failed + result->GetUserErrorInfo());
    else
        importDialog_->ResetForm(wxString());
}

void ChatPhraseFiles::RequeryImportedPhrases()
{
    const bool team = importDialog_->IsTeamTarget();
    ChatUiParam refresh(UI_CMD_PHRASE_REFRESH);
    // Exactly one of the last two flags is true: a team import gives {true, true, true, false}, a
    // personal one {true, true, false, true}.
    PhraseRefreshPayload{true, true, team, !team}.WriteTo(refresh);
    // Set before the dispatch, so that an answer arriving during that call is already taken for
    // the import's.
    awaitingImportQuery_ = true;
    MainUi::Instance()->Dispatch(&refresh);
}

void ChatPhraseFiles::OnPhraseQueryResult(UiParamHttp& param)
{
    IMsg* answer = param.GetAnswer();
    const auto* query = answer ? dynamic_cast<ShortcutPhraseQueryTaskResult*>(answer->GetMsgResult()) : nullptr;
    const bool ok = query && query->IsHttpOk();
    const bool importResult = awaitingImportQuery_ && IsImportShown();
    // Cleared by whichever phrase answer comes first, failed ones included, so a later ordinary
    // refresh is not reported as an import.
    awaitingImportQuery_ = false;
    // A failed query must leave the phrases alone: its empty data would wipe every phrase
    // until the next forced sync.
    ShortcutPhraseData& cache = MainUi::Instance()->GetShortcutPhraseData();
    // After an import only the groups of the imported kind are replaced and the other kind stays
    // cached. Any other successful query replaces the whole cache.
    if (ok && importResult)
    {
        const auto kind = importDialog_->IsTeamTarget() ? ShortcutPhraseData::GROUP_GROUP : ShortcutPhraseData::PERSONAL_GROUP;
        cache.SetGroups(kind, query->GetPhraseData().GetGroups(kind));
    }
    else if (ok)
    {
        cache = query->GetPhraseData();
    }
    if (ok)
        cache.SetHasData(true);
    // A missing answer or one of another type counts as failed too, so the waiting dialog is told
    // an outcome in each case.
    if (importResult)
        importDialog_->ResetForm(wxString::FromUTF8(ok ? "导入成功" : "导入失败"));
}
