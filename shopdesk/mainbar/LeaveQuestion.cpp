/*
 * Builds the confirmation text from the program's state at the moment of asking, then shows it in
 * a modal box. Nothing is cancelled here; acting on the answer is left to the caller.
 */
#include "mainbar/LeaveQuestion.h"

#include "IMClient.h"
#include "MessageManager.h"
#include "bus/ChatCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UploadQueryPayload.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"

const wxString LeaveQuestion::QuitEnding = wxString::FromUTF8("确定要退出IM吗？");
const wxString LeaveQuestion::LogoutEnding = wxString::FromUTF8("确定要注销IM吗？");

wxString LeaveQuestion::Compose(const wxString& ending)
{
    // A missing chat window answers nothing, which reads as no upload.
    UiParam ask(CHAT_CMD_UPLOAD_QUERY);
    // The answer is written into `ask` itself, so it can be read only after the dispatch.
    MainUi::Instance()->Dispatch(&ask);
    wxString question;
    if (UploadQueryPayload::ReadFrom(ask).uploading)
        question += wxString::FromUTF8("关闭后正在上传的文件将中断,");
    if (IMClient::Instance()->GetMessageManager()->GetSendMessageCount() != 0)
        question += wxString::FromUTF8("正在发送的消息将中断,");
    // With neither warning the ending stands alone; with both, the upload comes first.
    return question + ending;
}

bool LeaveQuestion::Ask(wxWindow* parent, const wxString& ending)
{
    UserTipDialog box(parent);
    box.SetFirstButtonLabel(wxString::FromUTF8("确定"));
    box.SetSecondButtonLabel(wxString::FromUTF8("取消"));
    box.SetPlainMessage(Compose(ending));
    box.SetSize(330, 160);
    // Any result other than wxID_OK counts as a refusal.
    return box.ShowModal() == wxID_OK;
}
