/*
 * Asks for the text and then previews it in a loop of two modal dialogs, going round again only
 * when the preview answers Back. Both dialogs are handed to the host's holder, and after each
 * ShowModal the holder is asked whether it still has the dialog: if not, the panel closed
 * meanwhile, and finishClose ends the click. The answer to a send arrives separately, through
 * OnSendAnswered, while the preview's modal loop is still running.
 */
#include "chat/conversation/ChatSiteMessage.h"

#include <memory>

#include "IMsg.h"
#include "MessageEditCtrl.h"
#include "PubTools.h"
#include "RoundedCornerButton.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "chat/conversation/ChatPanelDialogs.h"
#include "dialogs/HtmlText.h"
#include "dialogs/KorvexMsgDialog.h"
#include "dialogs/UserInputTitleDialog.h"

namespace
{
const wxSize SiteMessageMinimum(560, 340);

}

ChatSiteMessage::ChatSiteMessage(Host host) : host_(std::move(host))
{
}

void ChatSiteMessage::OnButtonClick()
{
    // Declared outside the loop so that Back refills the input with the text typed before.
    wxString text;
    for (;;)
    {
        bool closed = false;
        if (!AskText(text, closed))
        {
            if (closed)
                host_.finishClose();
            return;
        }
        const Step step = Preview(text);
        // Nothing may touch members after finishClose; Closed is not Back, so the next test
        // returns.
        if (step == Step::Closed)
            host_.finishClose();
        if (step != Step::Back)
            return;
    }
}

void ChatSiteMessage::PrepareInput(UserInputTitleDialog& dialog, const wxString& buyerNick, const wxString& text)
{
    dialog.SetTitle(wxString::FromUTF8("发送站内消息"));
    dialog.SetMinSize(SiteMessageMinimum);
    dialog.m_cancelButton->SetLabelText(wxString::FromUTF8("取消"));
    dialog.m_okButton->SetLabelText(wxString::FromUTF8("确认发送"));
    dialog.m_emptyMessage = wxString::FromUTF8("发送内容不能为空!");
    // The buyer chose the name: it is shown as text.
    dialog.SetMessage(wxString::FromUTF8("您将要发送站内消息给 ") + "<font color='#ff0000'>" + PubTools::IsolatedName(EscapeHtml(buyerNick)) +
                      "</font>" + wxString::FromUTF8(" ,TA可以在“我的消息”页面查看此消息。"));
    dialog.m_editor->Show();
    dialog.m_editor->SetCharLimits(TextLimit);
    dialog.m_maxChars = static_cast<int>(TextLimit);
    dialog.m_editor->SetHintText(wxString::FromUTF8("在此录入消息内容......"));
    dialog.m_editor->AddText(text);
}

bool ChatSiteMessage::AskText(wxString& text, bool& closed)
{
    const std::shared_ptr<UserInputTitleDialog> dialog = host_.dialogs->Hold(
        ChatPanelDialogs::TitledInput, new UserInputTitleDialog(host_.dialogParent));
    PrepareInput(*dialog, BuyerNick(), text);
    const int answer = dialog->ShowModal();
    // Being dropped by the holder outranks the button pressed: even an OK is then ignored and
    // `text` stays as it was.
    closed = !host_.dialogs->Holds(ChatPanelDialogs::TitledInput, dialog.get());
    if (closed || answer != wxID_OK)
        return false;
    text = dialog->GetInputText();
    return true;
}

ChatSiteMessage::Step ChatSiteMessage::Preview(const wxString& text)
{
    const std::shared_ptr<KorvexMsgDialog> dialog =
        host_.dialogs->Hold(ChatPanelDialogs::SiteMessage, new KorvexMsgDialog(host_.dialogParent));
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    dialog->PrepareFor(BuyerNick(), own ? own->GetUserJid() : wxString(), host_.buyerJid(), text);
    // Set only while the modal loop runs, so OnSendAnswered finds no preview before or after it.
    preview_ = dialog.get();
    const int answer = dialog->ShowModal();
    preview_ = nullptr;
    if (!host_.dialogs->Holds(ChatPanelDialogs::SiteMessage, dialog.get()))
        return Step::Closed;
    return answer == KorvexMsgDialog::BackResult ? Step::Back : Step::Done;
}

void ChatSiteMessage::OnSendAnswered(IMsg& answer)
{
    if (preview_ && preview_->IsShown() && host_.dialogs->Holds(ChatPanelDialogs::SiteMessage, preview_))
        preview_->OnSendResult(answer.GetMsgResult());
}

wxString ChatSiteMessage::BuyerNick() const
{
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(host_.buyerJid());
    // An unknown buyer is shown by jid, a known one without a nickname by display name.
    if (!buyer)
        return host_.buyerJid();
    return buyer->GetNickName().empty() ? buyer->GetDisplayName() : buyer->GetNickName();
}
