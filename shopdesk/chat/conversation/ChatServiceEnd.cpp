/*
 * Ends a buyer's service after a confirmation and sends invitations to rate it. Both paths build
 * their messages with OwnMessage, send them through the IM client and show a message in the
 * conversation through the host's render callback. The host supplies the buyer, the clock, the
 * dialogs and the button, so this class holds no conversation state of its own. The time of the
 * last invitation is kept on the buyer's UserInfo.
 */
#include "chat/conversation/ChatServiceEnd.h"

#include <algorithm>
#include <memory>

#include <wx/window.h>

#include "IMClient.h"
#include "Message.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "chat/conversation/ChatPanelDialogs.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/UserTipDialog.h"

namespace
{
const int ServiceEndOffered = 1;

}

ChatServiceEnd::ChatServiceEnd(Host host) : host_(std::move(host))
{
}

// ---- end of service ----

bool ChatServiceEnd::ConfirmEndService()
{
    // Offline, nothing is asked and the button stays as it was.
    if (!IMClient::Instance()->IsConnected())
        return false;
    // Disabled while the question is open, so that a click cannot ask it twice. Only a refusal
    // enables it again here; after a confirmed end it stays disabled.
    EnableEndService(false);
    // The shared pointer keeps the dialog alive through ShowModal even if the holder lets go of it
    // meanwhile.
    const std::shared_ptr<UserTipDialog> box =
        host_.dialogs->Hold(ChatPanelDialogs::MessageBox, new UserTipDialog(host_.dialogParent));
    box->SetPlainMessage(wxString::FromUTF8("用户的问题可能还未完全解决\n确定要结束此次服务吗？"));
    box->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    box->SetSecondButtonLabel(wxString::FromUTF8("取消"));
    const int answer = box->ShowModal();
    // Other events run during ShowModal, and the holder may have dropped this box by the time it
    // returns. The answer is then ignored, the pending close is finished, and no member is touched
    // afterwards.
    if (!host_.dialogs->Holds(ChatPanelDialogs::MessageBox, box.get()))
    {
        host_.finishClose();
        return false;
    }
    if (answer != wxID_OK)
    {
        EnableEndService(true);
        return false;
    }
    host_.render(EndServiceMessage());
    EndService();
    // An unknown buyer has no state to update; the service still counts as ended.
    if (const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(host_.buyerJid()))
    {
        buyer->SetIsServing(false);
        buyer->SetServiceStatus(ServiceEndOffered);
    }
    return true;
}

void ChatServiceEnd::EndService()
{
    const Message end = EndServiceMessage();
    IMClient::Instance()->SendMessageW(end);
    host_.updateRecent(host_.buyerJid(), end);
    host_.requests()->QueryServeRelation(host_.buyerJid(), false);
}

Message ChatServiceEnd::EndServiceMessage() const
{
    return OwnMessage(wxString::FromUTF8("客服已结束此次服务！"), Message::subjectEndService);
}

void ChatServiceEnd::EnableEndService(bool enable)
{
    // The host may have no such button.
    if (!host_.endServiceButton)
        return;
    host_.endServiceButton->Enable(enable);
    host_.endServiceButton->Refresh();
}

// ---- invitations ----

void ChatServiceEnd::OnAskCommentClick()
{
    // Whatever Invite answers, success or failure, is shown in the conversation as a message; the
    // invitation text itself is not rendered here.
    host_.render(OwnMessage(Invite(), Message::subjectAskComment));
}

// The invitation goes out first: the merchant is told it was sent, and the two hours start,
// only when the connection took it.
wxString ChatServiceEnd::Invite()
{
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(host_.buyerJid());
    if (!buyer)
        return wxString::FromUTF8("邀评失败！");
    const wxDateTime now = host_.now();
    // A buyer who was never invited has an invalid date, which counts as a full gap and lets the
    // invitation through.
    const wxDateTime last = buyer->GetLastTimeAskComment();
    // A clock set back counts as no time passed.
    const long since = last.IsValid() ? std::max<long>(0, (now - last).GetMinutes()) : InvitationGapMinutes;
    // The text names the minutes left: 45 minutes after the last invitation that is
    // InvitationGapMinutes - 45. Exactly at the gap the invitation is allowed.
    if (since < InvitationGapMinutes)
        return wxString::FromUTF8("邀评失败！您刚刚才发送过邀评，请") + wxString::Format("%ld", InvitationGapMinutes - since) +
               wxString::FromUTF8("分钟后再尝试。");
    const Message invitation = OwnMessage(
        wxString::FromUTF8("亲，您对我的服务还满意吗？为了帮助我进步，请您对我的服务做出评价，非常感谢您的配合！"),
        Message::subjectAskComment);
    if (!IMClient::Instance()->SendMessageW(invitation))
        return wxString::FromUTF8("邀评失败！网络连接异常，邀评未发出，请稍后再尝试。");
    buyer->SetLastTimeAskComment(now);
    return wxString::FromUTF8("邀评成功！您成功发送了一个邀评，为保证用户的体验，对于同一个用户的两次邀评，需要间隔2小时以上。");
}

Message ChatServiceEnd::OwnMessage(const wxString& text, const wxString& subject) const
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    // Without a current user the sender is left empty rather than failing.
    Message message = Message::Create(Message::Sent, own ? own->GetUserJid() : wxString(), host_.buyerJid(), text,
                                      host_.now(), false);
    message.SetSubject(subject);
    return message;
}
