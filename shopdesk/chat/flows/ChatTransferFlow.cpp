/*
 * Passes a buyer's conversation from one colleague to another by messages between them, with the
 * server recording each step. On the receiving side an offer is accepted at once or put to the
 * user in a dialog; the choice goes to the server first, and the colleague is told only after the
 * server confirms it. On the giving side a registered offer is remembered in awaited_, and an
 * answer counts only if it matches one. An accepted offer then goes through a queued window event,
 * which checks the buyer's presence, tells the buyer who takes over and removes the conversation.
 */
#include "chat/flows/ChatTransferFlow.h"

#include <memory>

#include <wx/window.h>

#include "AccountKind.h"
#include "EncryptedLogger.h"
#include "IMClient.h"
#include "Message.h"
#include "MessageEditCtrl.h"
#include "PubTools.h"
#include "RoundedCornerButton.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/QueryIsServingEvent.h"
#include "chat/model/ColleagueName.h"
#include "chat/model/ConversationDirectory.h"
#include "chat/model/IConversationView.h"
#include "chat/model/IChatWindow.h"
#include "chat/model/SignedInSetting.h"
#include "chat/model/TransferMenuModel.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/HtmlText.h"
#include "dialogs/UserInputTitleNoModelDialog.h"
#include "dialogs/UserTipDialog.h"
#include "protocol/HttpResultRegisterTransfer.h"
#include "protocol/HttpResultTakeTransfer.h"

namespace
{
const unsigned int TransferReasonLimit = 50;
// These texts travel as the request's status parameter and are read back in SendTakeShiftAnswer to
// choose the reply, so both places must use the same values.
const wxString TransferAccepted = "1";
const wxString TransferRefused = "0";

const EncryptedLogger& TransferLogger()
{
    static const EncryptedLogger logger("MainDialog");
    return logger;
}

// Offers come only from the merchant's own staff; a buyer cannot hand itself to anyone.
bool TransferFromColleague(const UserInfo* sender)
{
    // A sender with no user record counts as an outsider. For a known one, either the staff kind
    // or membership of the team group is enough.
    return sender && (sender->GetGuessedIdType() == AccountKind::Staff || sender->InTeamGroup());
}

wxString TransferNameOf(const std::shared_ptr<UserInfo>& user, const wxString& jid)
{
    // Falls back to the raw jid, so a text about a colleague whose record is not loaded still
    // names someone.
    return user ? ColleagueName::Of(*user) : jid;
}

// Asking is the default: only a stored "0" turns it off, while a missing setting or another value
// still brings up the dialog.
bool TransferAsksAbout()
{
    wxString value;
    return !(SignedInSetting::Read("isAskAbout", value) && value == "0");
}

// Inserts its argument as markup, so text from other people has to be escaped before it gets here.
wxString TransferRed(const wxString& html)
{
    return "<font color='#ff0000'>" + html + "</font>";
}
}

// Holds references to all three, which must outlive the flow.
ChatTransferFlow::ChatTransferFlow(IChatWindow& window, const ConversationDirectory& conversations,
                                   HttpTranscationDelegate& requests)
    : window_(window), conversations_(conversations), requests_(requests)
{
}

// The return value tells whether the subject belongs to a transfer, not whether anything was done:
// an offer from an outsider or an unexpected answer is dropped and still gives true.
bool ChatTransferFlow::HandleShiftMessage(const Message& message)
{
    const wxString subject = message.GetSubject();
    if (subject == Message::subjectRequestShift)
        OnShiftRequest(message);
    else if (subject == Message::subjectResponseShiftYes)
        OnShiftAccepted(message);
    else if (subject == Message::subjectResponseShiftNo)
        OnShiftRefused(message);
    else
        return false;
    return true;
}

// ---- receiving an offer ----

void ChatTransferFlow::OnShiftRequest(const Message& message)
{
    const std::shared_ptr<UserInfo> sender = UserManager::Instance()->GetUser(message.GetFrom());
    if (!TransferFromColleague(sender.get()))
    {
        TransferLogger().Warn("a transfer request from someone outside the team was ignored");
        return;
    }
    wxString buyerJid;
    wxString buyerNick;
    const wxString value = message.GetSubjectValue();
    // The value is split at its first comma only, so later commas stay in the nickname:
    // "b1@host,Li,Na" gives the jid "b1@host" and the nickname "Li,Na".
    const int comma = value.Find(',');
    if (comma != wxNOT_FOUND)
    {
        buyerJid = value.Left(comma);
        buyerNick = value.Mid(comma + 1);
    }
    if (!TransferAsksAbout())
    {
        // With asking turned off the offer is accepted right away with no note. The offer's
        // recipient becomes the new server of the buyer and its sender the old one; the colleague
        // still hears of it only through OnTakeShiftResult.
        requests_.TakeShift(message.GetTo(), message.GetFrom(), buyerJid, wxString(),
                            message.GetExtention(Message::extendShiftServeType),
                            message.GetExtention(Message::extendShiftGroupId), TransferAccepted);
        return;
    }
    AskAboutRequest(message, *sender, buyerJid, buyerNick);
}

void ChatTransferFlow::AskAboutRequest(const Message& message, const UserInfo& sender, const wxString& buyerJid,
                                       const wxString& buyerNick)
{
    wxSharedPtr<UserInputTitleNoModelDialog> dialog = window_.NewTransferAnswerDialog();
    PrepareAnswerDialog(*dialog, ColleagueName::Of(sender), buyerNick, message.GetContent());
    // The group id stands before the serve type here, while TakeShift takes them the other way
    // round. Both come from the same getter, so the compiler would not notice a swap.
    dialog->SetTransferInfo(message.GetTo(), message.GetFrom(), buyerJid,
                            message.GetExtention(Message::extendShiftGroupId),
                            message.GetExtention(Message::extendShiftServeType));
    // Show returns at once and the dialog keeps a pointer to this flow, so the flow has to outlive
    // an open dialog.
    dialog->m_delegate = this;
    dialog->Show();
}

void ChatTransferFlow::PrepareAnswerDialog(UserInputTitleNoModelDialog& dialog, const wxString& account,
                                           const wxString& buyerNick, const wxString& note)
{
    // Names and the note come from other people: they are shown as text, never as markup.
    dialog.SetMessage(TransferRed(PubTools::IsolatedName(EscapeHtml(account))) + wxString::FromUTF8(" 申请转接给您一个") +
                      TransferRed(PubTools::IsolatedName(EscapeHtml(buyerNick))) + wxString::FromUTF8("的咨询：</br>") + "<font color='#999999'>" +
                      ConvertTextToHtml(note) + "</font>");
    dialog.SetTitle(wxString::FromUTF8("申请转接"));
    dialog.m_editor->Show();
    dialog.m_editor->SetCharLimits(TransferReasonLimit);
    // The same limit is given to the editor and to the dialog's own count, so the two must stay
    // equal.
    dialog.m_maxChars = static_cast<int>(TransferReasonLimit);
    dialog.m_editor->SetHintText(wxString::FromUTF8("要拒绝吗？说明一下拒绝原因哦~"));
    // The ordinary OK and cancel buttons carry the decision here: OK accepts the buyer, cancel
    // refuses, and the editor holds the reason for a refusal.
    dialog.m_okButton->SetLabelText(wxString::FromUTF8("接受"));
    dialog.m_cancelButton->SetLabelText(wxString::FromUTF8("拒绝"));
}

// Sends the decision to the server and nothing to the colleague; that message waits for
// OnTakeShiftResult.
void ChatTransferFlow::TakeShift(const wxString& serverJid, const wxString& oldServerJid, const wxString& servedJid,
                                 const wxString& inputText, const wxString& extendShiftServeType,
                                 const wxString& extendShiftGroupId, const wxString& status)
{
    requests_.TakeShift(serverJid, oldServerJid, servedJid, inputText, extendShiftServeType, extendShiftGroupId,
                        status);
}

// An answer of another type or a failed request ends quietly. If the server declines, the user
// learns that another terminal has already dealt with the offer, and no message goes out, so the
// colleague does not get a second, possibly contrary answer.
void ChatTransferFlow::OnTakeShiftResult(IMsg& answer)
{
    auto* result = dynamic_cast<HttpResultTakeTransfer*>(answer.GetMsgResult());
    if (!result || !result->IsHttpOk())
        return;
    if (!result->IsSuccess())
    {
        ShowTip(OutcomeMessage(wxString::FromUTF8("转接请求已在其它终端处理")), wxString::FromUTF8("确定"), wxSize(330, 180));
        return;
    }
    SendTakeShiftAnswer(answer);
}

// Builds the reply from the parameters of the request itself, so nothing about the offer has to be
// remembered in between. A status other than "1" or "0" sends nothing.
void ChatTransferFlow::SendTakeShiftAnswer(IMsg& request)
{
    const wxString status = request.GetParam("status");
    if (status != TransferAccepted && status != TransferRefused)
        return;
    Message answer = Message::Create(Message::Sent, request.GetParam("serverJid"), request.GetParam("oldServerJid"),
                                     request.GetParam("inputText"), wxDateTime::Now(), false);
    // The subject value is the buyer's jid alone, without the nickname the offer carried, because
    // the giver looks up its awaited offer by exactly this text.
    answer.SetSubjectValue(request.GetParam("servedJid"));
    if (status == TransferAccepted)
    {
        // Only an acceptance carries the serve type and group id, which the giver reads in
        // OnShiftAccepted. A refusal carries just the reason as its content.
        answer.SetSubject(Message::subjectResponseShiftYes);
        answer.AddExtention(Message::extendShiftServeType, request.GetParam("extendShiftServeType"));
        answer.AddExtention(Message::extendShiftGroupId, request.GetParam("extendShiftGroupId"));
    }
    else
        answer.SetSubject(Message::subjectResponseShiftNo);
    IMClient::Instance()->SendMessageW(answer);
}

// ---- the giver's side ----

void ChatTransferFlow::OnPutShiftResult(IMsg& answer)
{
    auto* result = dynamic_cast<HttpResultRegisterTransfer*>(answer.GetMsgResult());
    if (!result || !result->IsHttpOk())
        return;
    // Remembers the pair of buyer and colleague once the server has registered the offer; an
    // answer that finds no such pair is ignored.
    if (result->IsSuccess())
        awaited_.emplace(answer.GetParam("servedJid"), answer.GetParam("newServerJid"));
    // The conversation is told of a declined registration as well as of a successful one. It may
    // have been closed since the request, in which case there is no view to tell.
    if (IConversationView* view = conversations_.ViewOf(answer.GetParam("servedJid")))
        view->ShowTransferRegistered(answer);
}

// Only the colleague this terminal offered the buyer to may answer, and only once.
bool ChatTransferFlow::TakeAwaitedAnswer(const Message& message)
{
    // The pair must be in the order it was stored, buyer first. After buyer B was offered to
    // colleague C, an answer about B from C removes the entry and passes; a repeat of it, or an
    // answer about B from D, erases nothing and is dropped.
    if (awaited_.erase({message.GetSubjectValue(), message.GetFrom()}) == 1)
        return true;
    TransferLogger().Warn("a transfer answer nobody here asked for was ignored");
    return false;
}

void ChatTransferFlow::OnShiftAccepted(const Message& message)
{
    if (!TakeAwaitedAnswer(message))
        return;
    QueryIsServingEvent event(window_.Window().GetId(), QUERY_IS_SERVING_EVENT);
    event.SetContent(message.GetContent());
    event.SetFrom(message.GetFrom());
    event.SetSubjectValue(message.GetSubjectValue());
    event.SetExtendShiftServeType(message.GetExtention(Message::extendShiftServeType));
    event.SetExtendShiftGroupId(message.GetExtention(Message::extendShiftGroupId));
    // AddPendingEvent queues a copy, so the local event may go out of scope. The hand-over runs
    // later from the event loop, outside the handling of the incoming message.
    window_.Window().GetEventHandler()->AddPendingEvent(event);
}

void ChatTransferFlow::OnQueryIsServing(QueryIsServingEvent& event)
{
    const wxString buyerJid = event.GetSubjectValue();
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(buyerJid);
    // Only a buyer known to be away stops the hand-over; one without a user record goes through.
    // When stopped, the buyer gets no message and the conversation stays open here.
    if (buyer && !TransferMenuModel::IsPresent(buyer->GetXmppShow()))
    {
        TransferLogger().Info(wxString::FromUTF8("OnQueryIsServing:状态是离线(status is offline)!"));
        wxSharedPtr<UserTipDialog> tip = window_.NewTipDialog();
        tip->SetPlainMessage(wxString::FromUTF8("当前用户不在服务中，无法被转接"));
        tip->SetFirstButtonLabel(wxString::FromUTF8("关闭"));
        tip->ShowModal();
        return;
    }
    SendHandOver(event);
    const std::shared_ptr<UserInfo> colleague = UserManager::Instance()->GetUser(event.GetFrom());
    // ShowTip does not block, so the conversation is removed without waiting for the user to close
    // the box. The buyer has already been sent the hand-over by then.
    ShowTip(AcceptedMessage(TransferNameOf(colleague, event.GetFrom()), event.GetContent()), wxString::FromUTF8("关闭"));
    window_.RemoveConversation(buyerJid);
}

// Tells the buyer who takes over, in readable text and again as extension fields with the new jid,
// name and group. A missing record for the colleague or for this account leaves its group empty,
// and the colleague's name becomes the jid.
void ChatTransferFlow::SendHandOver(const QueryIsServingEvent& event)
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    const std::shared_ptr<UserInfo> colleague = UserManager::Instance()->GetUser(event.GetFrom());
    const wxString name = TransferNameOf(colleague, event.GetFrom());
    Message handOver = Message::Create(Message::Sent, own ? own->GetUserJid() : wxString(), event.GetSubjectValue(),
                                       wxString::FromUTF8("您好，已为您转接至 ") + name, wxDateTime::Now(), false);
    handOver.SetSubject(Message::subjectShiftKf);
    handOver.AddExtention("newjid", event.GetFrom());
    handOver.AddExtention("newnickname", name);
    handOver.AddExtention("newgroupid", colleague ? colleague->GetForeignGroup() : wxString());
    handOver.AddExtention("oldgroupid", own ? own->GetForeignGroup() : wxString());
    handOver.AddExtention(Message::extendShiftServeType, event.GetExtendShiftServeType());
    IMClient::Instance()->SendMessageW(handOver);
}

// A refusal uses up the awaited offer and shows the reason; the conversation stays with this
// account, and a new offer has to be registered before another answer counts.
void ChatTransferFlow::OnShiftRefused(const Message& message)
{
    if (!TakeAwaitedAnswer(message))
        return;
    const std::shared_ptr<UserInfo> colleague = UserManager::Instance()->GetUser(message.GetFrom());
    ShowTip(RefusedMessage(TransferNameOf(colleague, message.GetFrom()), message.GetContent()), wxString::FromUTF8("关闭"));
}

// ---- helpers ----

wxString ChatTransferFlow::AcceptedMessage(const wxString& colleague, const wxString& note)
{
    // The name and the note are both converted from plain text before they join the markup, since
    // the colleague wrote them.
    return OutcomeMessage(PubTools::IsolatedName(EscapeHtml(colleague)) + wxString::FromUTF8(" 接受了您的转接:</br>") +
                          ConvertTextToHtml(note));
}

wxString ChatTransferFlow::RefusedMessage(const wxString& colleague, const wxString& note)
{
    return OutcomeMessage(PubTools::IsolatedName(EscapeHtml(colleague)) + TransferRed(wxString::FromUTF8(" 拒绝")) +
                          wxString::FromUTF8("您的转接:</br>") + TransferRed(ConvertTextToHtml(note)));
}

// Every outcome stands in the middle of its box, below its top edge, as the window's other
// boxes set their text.
wxString ChatTransferFlow::OutcomeMessage(const wxString& html)
{
    return "<div style='margin-top:15px;text-align:center'>" + html + "</div>";
}

// Expects finished markup, so callers escape names and notes first. A size with -1 for width or
// height leaves the dialog's own size alone; 330 by 180 is applied. The box is not modal, so
// callers go on at once.
void ChatTransferFlow::ShowTip(const wxString& html, const wxString& button, const wxSize& size)
{
    wxSharedPtr<UserTipDialog> tip = window_.NewTipDialog();
    if (size.IsFullySpecified())
        tip->SetSize(size);
    tip->SetMessage(html);
    tip->SetFirstButtonLabel(button);
    tip->Show();
}
