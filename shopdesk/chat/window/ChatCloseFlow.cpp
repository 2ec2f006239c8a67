#include "chat/window/ChatCloseFlow.h"

#include <wx/sizer.h>
#include <wx/window.h>

#include "CloseListBox.h"
#include "UserSettings.h"
#include "bus/MainBarCommand.h"
#include "chat/model/IChatWindow.h"
#include "chat/model/SignedInSetting.h"
#include "chat/window/ChatConversations.h"
#include "chat/model/INavigationColumn.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/model/MessageDequeClientData.h"
#include "delegates/MainUi.h"
#include "dialogs/HtmlText.h"
#include "dialogs/UserTipDialog.h"

namespace
{
const wxSize CloseAllQuestionSize(330, 180);

bool EscapeClosesConversation()
{
    wxString value;
    return SignedInSetting::Read(UserSettings::isEscClose, value) && value == "1";
}
}

ChatCloseFlow::ChatCloseFlow(IChatWindow& window, ChatConversations& conversations, INavigationColumn& navigation,
                             wxTimer& tipTimer)
    : window_(window), conversations_(conversations), navigation_(navigation), tipTimer_(tipTimer)
{
}

void ChatCloseFlow::ConfirmCloseAll()
{
    const int rows = static_cast<int>(navigation_.GetServedList()->GetCount());
    const bool uploading = conversations_.IsAnyUploading();
    if (rows >= 2 || uploading)
    {
        const int answer = AskQuestion(CloseAllQuestion(rows, uploading),
                                       rows >= 2 ? CloseAllQuestionSize : wxDefaultSize, true);
        if (answer == QuestionGone)
        {
            window_.HideAndReset();
            return;
        }
        if (answer != wxID_OK)
            return;
        conversations_.CancelAllUploads();
    }
    tipTimer_.Stop();
    window_.HideAndReset();
    MainUi::Instance()->Send(BAR_CMD_CHAT_CLOSED);
}

wxString ChatCloseFlow::CloseAllQuestion(int rows, bool uploading) const
{
    wxString html = wxString::FromUTF8("<div style='margin-top:15px;text-align:center'>确定要关闭");
    if (rows >= 2)
        html += wxString::FromUTF8("<font color='#ff0000'>") + wxString::Format("%d", rows) + wxString::FromUTF8("个</font>");
    else
        html += "</font>";
    html += wxString::FromUTF8("会话窗口吗？");
    if (uploading)
        html += wxString::FromUTF8("</font></br>关闭后正在上传的文件将中断");
    return html + "</div>";
}

int ChatCloseFlow::AskQuestion(const wxString& html, const wxSize& size, bool twoButtons)
{
    if (modalTip_)
        modalTip_->Destroy();
    modalTip_ = new UserTipDialog(&window_.Window());
    UserTipDialog* tip = modalTip_;
    tip->SetMessage(html);
    tip->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    if (twoButtons)
        tip->SetSecondButtonLabel(wxString::FromUTF8("取消"));
    if (size != wxDefaultSize)
        tip->SetSize(size);
    const int answer = questionRunner_ ? questionRunner_(*tip, html) : tip->ShowModal();
    // Ended from outside (the window is going away): the tip is already on its way out.
    if (modalTip_ != tip)
        return QuestionGone;
    modalTip_ = nullptr;
    tip->Destroy();
    return answer;
}

bool ChatCloseFlow::HandleEscapeKey()
{
    const ChatPanel* panel = conversations_.CurrentChatPanel();
    if (!EscapeClosesConversation() || !panel || panel == conversations_.Placeholder())
        return false;
    CloseCurrentOnEscape();
    return true;
}

bool ChatCloseFlow::CloseCurrentOnEscape()
{
    ChatPanel* panel = conversations_.CurrentChatPanel();
    const wxString jid = panel->GetUserJid();
    if (panel->IsUploading())
    {
        const int answer =
            AskQuestion(wxString::FromUTF8("<div style='margin-top:15px;text-align:center'>关闭后正在上传的文件将中断!</div>"),
                        wxDefaultSize, true);
        if (answer != wxID_OK)
            return false;
        panel->CancelUpload();
    }
    return conversations_.RemoveConversation(jid);
}

void ChatCloseFlow::CloseConversationRow(int row)
{
    const MessageDequeClientData* data = conversations_.RowData(navigation_.GetServedList(), row);
    if (!data)
        return;
    ChatPanel* panel = conversations_.PanelOf(data->GetKey());
    if (!panel)
        return;
    if (panel->IsUploading())
    {
        const int answer = AskQuestion(
            ConvertTextToHtml(
                wxString::FromUTF8("关闭后正在上传的文件将中断，如希望继续发送，请等待文件上传成功后再点击【确定】")),
            wxDefaultSize, false);
        if (answer == QuestionGone)
            return;
        if (answer == wxID_OK)
            panel->CancelUpload();
    }
    conversations_.DestroyConversationPanel(row);
}

bool ChatCloseFlow::EndOpenQuestion()
{
    bool shown = false;
    if (modalTip_)
    {
        shown = modalTip_->IsShown();
        if (modalTip_->IsModal())
            modalTip_->EndModal(wxID_CANCEL);
        modalTip_->Destroy();
        modalTip_ = nullptr;
    }
    return shown;
}
