/*
 * Carries out what an HTTP answer means for the chat window. Handle picks one handler by route;
 * the handler casts the reply to the class it expects, checks that the call succeeded and then
 * changes the navigation column, the information column, the history or one conversation.
 * Conversations are looked up by jid at the moment of use, and one that is gone is skipped.
 * Failures to end a service, move or delete a friend, or quick-start a chat are shown in a box;
 * other handlers drop a failed answer quietly or pass it on marked.
 */
#include "chat/flows/ChatHttpAnswers.h"

#include "IMClient.h"
#include "IMsg.h"
#include "IQNotice.h"
#include "IQNoticeDataBlackList.h"
#include "PubTools.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/UiParamHttp.h"
#include "chat/model/IChatConversations.h"
#include "chat/model/IChatWindow.h"
#include "chat/model/IConversationView.h"
#include "chat/model/IHistoryTab.h"
#include "chat/model/IInfoColumn.h"
#include "chat/model/INavigationColumn.h"
#include "dialogs/HtmlText.h"
#include "dialogs/UserTipDialog.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HistoryPageCountResult.h"
#include "protocol/HistoryPageResult.h"
#include "protocol/HttpResultFriends.h"
#include "protocol/HttpResultGetLastDevice.h"
#include "protocol/HttpResultQueryUserByShopId.h"
#include "protocol/HttpResultQueryUserByUserId.h"
#include "protocol/HttpResultServeRelation.h"
#include "protocol/ServiceGetProductsInfoResult.h"
#include "protocol/ServiceGetServeInfoResult.h"
#include "protocol/UpdateSignatureResult.h"

namespace
{
// Whatever a friend answer says, the friend's panel shows its friend buttons again for the
// contact's group as it now stands.
class RefreshFriendButtonsWhenDone
{
public:
    // The jid is copied, while the conversations are held by reference and must outlive this
    // object.
    RefreshFriendButtonsWhenDone(IChatConversations& conversations, const wxString& jid)
        : conversations_(conversations), jid_(jid)
    {
    }
    ~RefreshFriendButtonsWhenDone()
    {
        // Looked up only now, not in the constructor: a modal tip may have run in between, and the
        // panel may have closed during it.
        if (IConversationView* panel = conversations_.FindConversation(jid_))
            panel->UpdateFriendButtons();
    }

private:
    IChatConversations& conversations_;
    wxString jid_;
};

const int AnswersFriendTipMs = 3000;

// The reply parser of the answer as the class the handler expects, when the call went through.
template <typename Result>
Result* AnswersResult(IMsg& answer)
{
    // A missing result and one of another class both give null, so a handler needs a single test
    // for the two.
    return dynamic_cast<Result*>(answer.GetMsgResult());
}

bool AnswersFlagSet(const BooleanReplyResult* result)
{
    // Three things must hold: a result exists, the HTTP call went through, and the reply itself
    // says success.
    return result && result->IsHttpOk() && result->IsSuccess();
}

wxString AnswersDisplayName(const wxString& jid)
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    // A contact the user manager does not know is named by its jid.
    return user ? user->GetDisplayName() : jid;
}
}

// Copying Parts copies references, so the window, conversations, columns and history must outlive
// this object.
ChatHttpAnswers::ChatHttpAnswers(const Parts& parts) : parts_(parts)
{
}

// Defined here, where UserTipDialog is a complete type: the header only declares it, and
// destroying the shared pointers may delete the boxes.
ChatHttpAnswers::~ChatHttpAnswers() = default;

bool ChatHttpAnswers::Handle(ChatAnswerHandler handler, UiParamHttp& param)
{
    // Without an answer the result is false even for a route handled below, so false does not by
    // itself mean a foreign route.
    IMsg* answer = param.GetAnswer();
    if (!answer)
        return false;
    switch (handler)
    {
    case ChatAnswerHandler::SignatureUpdated: OnSignatureUpdated(*answer); return true;
    case ChatAnswerHandler::EndService: OnEndService(*answer); return true;
    case ChatAnswerHandler::FriendInserted:
    case ChatAnswerHandler::FriendUpdated: OnFriendMoved(*answer); return true;
    case ChatAnswerHandler::FriendDeleted: OnFriendDeleted(*answer); return true;
    case ChatAnswerHandler::LastDevice: OnLastDevice(*answer); return true;
    // The flag tells a lookup by shop from one by user: it selects the result class to cast to and
    // the wording of the failure box.
    case ChatAnswerHandler::SellerAllocation: OnQuickStart(*answer, true); return true;
    case ChatAnswerHandler::BuyerByUserId: OnQuickStart(*answer, false); return true;
    case ChatAnswerHandler::StarMarkUpdated: OnStarMarkUpdated(*answer); return true;
    case ChatAnswerHandler::ToConversation: HandToConversation(*answer); return true;
    case ChatAnswerHandler::ServedInfo: OnServedInfo(*answer); return true;
    case ChatAnswerHandler::ProductsInfo: OnProductsInfo(*answer); return true;
    case ChatAnswerHandler::HistoryPageCount: OnHistoryPageCount(*answer); return true;
    case ChatAnswerHandler::HistoryPage: OnHistoryPage(*answer); return true;
    default: return false;
    }
}

// ---- notices ----

void ChatHttpAnswers::ShowTimedTip(const wxString& html, int hideAfterMs)
{
    // One box is made on first use and kept, so a later notice replaces the text of the one
    // before.
    if (!timedTip_)
        timedTip_ = parts_.window.NewTipDialog();
    timedTip_->SetMessage(html);
    timedTip_->ShowNotice(hideAfterMs);
}

void ChatHttpAnswers::ShowPanelTip(const wxString& jid, const wxString& text, bool html)
{
    // Boxes of closed conversations are dropped first, or the map would grow with each buyer.
    // erase returns the following entry: with A, B and C stored and B closed, A is stepped over, B
    // is erased and the loop goes on at C.
    for (auto tip = panelTips_.begin(); tip != panelTips_.end();)
        tip = parts_.conversations.FindConversation(tip->first) ? std::next(tip) : panelTips_.erase(tip);
    // Tested before the map is indexed, because indexing would create an entry for a jid without a
    // panel.
    if (!parts_.conversations.FindConversation(jid))
        return;
    wxSharedPtr<UserTipDialog>& tip = panelTips_[jid];
    if (!tip)
        tip = parts_.window.NewTipDialog();
    // The box is already in its modal loop, further up the call stack, and must not be started a
    // second time; the new text is dropped.
    if (tip->IsModal())
        return;
    // A box ended before its window was mapped is marked shown again when the late map
    // arrives, although nothing is on the screen: without this, the next tip would never be
    // shown, or be run modally while invisible.
    tip->Hide();
    if (html)
        tip->SetMessage(text);
    else
        tip->SetPlainMessage(text);
    tip->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    // The box stays reachable through the holder while it runs; the window may go meanwhile.
    const wxSharedPtr<UserTipDialog> running = tip;
    running->ShowModal();
}

void ChatHttpAnswers::ShowModalTip(IChatWindow& window, const wxString& text)
{
    // A fresh box for each call, held by this local pointer until the modal loop has ended.
    const wxSharedPtr<UserTipDialog> tip = window.NewTipDialog();
    tip->SetPlainMessage(text);
    tip->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    tip->ShowModal();
    tip->Hide();
}

void ChatHttpAnswers::SendContactNotice(const wxString& type, const wxString& jid, const wxString& value)
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    // The notice carries the own jid as sender, so without a current user there is nothing to
    // send.
    if (!own)
        return;
    auto data = std::make_shared<IQNoticeDataBlackList>();
    data->Add(jid, value);
    IQNotice notice;
    // Sender and recipient are the same account: that is what addresses the notice to its other
    // terminals.
    notice.SetFrom(own->GetUserJid());
    notice.SetTo(own->GetUserJid());
    notice.SetType(type);
    notice.SetData(data);
    IMClient::Instance()->SendIQNotice(notice);
}

wxString ChatHttpAnswers::FriendMovedTip(const wxString& displayName, bool toBlacklist)
{
    // The name goes into markup, so it is escaped before anything is wrapped around it.
    const wxString name = PubTools::IsolatedName(EscapeHtml(displayName));
    wxString html = wxString::FromUTF8("<div style='margin-top:8px;text-align:center'>"
                                "<b><font color='#ff0000'>添加成功</font></b><br/><br/>");
    if (toBlacklist)
        html += wxString::FromUTF8("您已将") + name + wxString::FromUTF8("加入黑名单，双方无法发送消息！");
    else
        html += wxString::FromUTF8("您已成功添加") + name + wxString::FromUTF8("为您的好友！");
    return html + "</div>";
}

// ---- the handlers ----

void ChatHttpAnswers::OnSignatureUpdated(IMsg& answer)
{
    if (!AnswersFlagSet(AnswersResult<UpdateSignatureResult>(answer)))
        return;
    // The reply only confirms; the new text is taken from the request's own parameter.
    if (const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser())
        own->SetSignature(answer.GetParam("signature"));
}

void ChatHttpAnswers::TellServiceEnd(const wxString& jid, bool ended)
{
    if (IConversationView* view = parts_.conversations.FindConversation(jid))
        view->ShowServiceEnd(ended);
}

void ChatHttpAnswers::OnEndService(IMsg& answer)
{
    auto* result = AnswersResult<HttpResultServeRelation>(answer);
    if (!result)
        return;
    const wxString servedJid = answer.GetParam("servedJid");
    // Only presence counts: a non-empty value, whatever it says, asks for closing.
    const bool needClose = !answer.GetParam("needClose").empty();
    if (!result->IsHttpOk())
    {
        // The error text comes from outside and is shown as markup here, hence the escaping. The
        // fixed text further down goes in as plain text and needs none.
        ShowPanelTip(servedJid, EscapeHtml(result->GetErrorInfo()), true);
        TellServiceEnd(servedJid, false);
        return;
    }
    if (result->IsServing())
    {
        // The view must be told before the conversation is closed, since TellServiceEnd finds it
        // by jid among the open ones.
        TellServiceEnd(servedJid, true);
        parts_.conversations.CloseConversation(servedJid, needClose);
        return;
    }
    ShowPanelTip(servedJid, wxString::FromUTF8("结束服务失败"), false);
    TellServiceEnd(servedJid, false);
}

void ChatHttpAnswers::OnFriendMoved(IMsg& answer)
{
    auto* result = AnswersResult<HttpResultFriends>(answer);
    if (!result)
        return;
    const wxString friendJid = answer.GetParam("friendJid");
    // Must be a named variable declared ahead of the returns below: its destructor then runs on
    // failure as well as success, after the contact has changed group. An unnamed temporary would
    // be gone at the end of this line.
    RefreshFriendButtonsWhenDone refresh(parts_.conversations, friendJid);
    // Only "0" means the friends group; another value, or none, is treated as the black list.
    const bool toBlacklist = answer.GetParam("groupType") != "0";
    // Stays 0 when the parameter holds no number, which counts as not coming from the black list.
    long groupFrom = 0;
    answer.GetParam("groupFrom").ToLong(&groupFrom);
    if (!AnswersFlagSet(result))
    {
        ShowModalTip(parts_.window, toBlacklist ? wxString::FromUTF8("移至黑名单失败。请检查网络重试！")
                                          : wxString::FromUTF8("移至好友失败。请检查网络重试！"));
        return;
    }
    parts_.navigation.MoveContactToGroup(friendJid, toBlacklist ? UserInfo::GetBlacklistGroupName()
                                                                : UserInfo::GetDefaultGroupName());
    // The value tells the other terminals whether the contact is now blocked. Moving to the black
    // list sends "1". Moving to friends sends "0" only if the contact was blocked before:
    // groupType "0" with groupFrom "1" sends it, groupFrom "0" sends nothing.
    if (toBlacklist)
        SendContactNotice(IQNotice::NOTICENAME_BLACKLIST, friendJid, "1");
    else if (groupFrom == 1)
        SendContactNotice(IQNotice::NOTICENAME_BLACKLIST, friendJid, "0");
    ShowTimedTip(FriendMovedTip(AnswersDisplayName(friendJid), toBlacklist), AnswersFriendTipMs);
}

void ChatHttpAnswers::OnFriendDeleted(IMsg& answer)
{
    auto* result = AnswersResult<HttpResultFriends>(answer);
    if (!result)
        return;
    const wxString groupType = answer.GetParam("groupType");
    // Refreshes the buttons on leaving, whether the deletion worked or not.
    RefreshFriendButtonsWhenDone refresh(parts_.conversations, answer.GetParam("friendJid"));
    if (!AnswersFlagSet(result))
    {
        ShowModalTip(parts_.window, groupType == "0" ? wxString::FromUTF8("移除好友失败。请检查网络重试！")
                                               : wxString::FromUTF8("移除黑名单失败。请检查网络重试！"));
        return;
    }
    parts_.navigation.RemoveContactFromGroup(wxString());
    // Only leaving the black list, group "1", concerns the other terminals' blocking; removing a
    // friend sends no notice.
    if (groupType == "1")
        SendContactNotice(IQNotice::NOTICENAME_BLACKLIST, answer.GetParam("friendJid"), "0");
}

void ChatHttpAnswers::OnLastDevice(IMsg& answer)
{
    auto* result = AnswersResult<HttpResultGetLastDevice>(answer);
    if (!result || !result->IsHttpOk())
        return;
    if (IConversationView* view = parts_.conversations.FindConversation(answer.GetParam("userJid")))
        view->ShowLastDevice(result->GetDevice());
}

void ChatHttpAnswers::OnQuickStart(IMsg& answer, bool byShop)
{
    // Stays empty when the result is missing, of another class, failed or without a user, so one
    // test below covers all of these.
    wxString jid;
    if (byShop)
    {
        if (auto* result = AnswersResult<HttpResultQueryUserByShopId>(answer); result && result->IsHttpOk())
            jid = result->GetUserJid();
    }
    else if (auto* result = AnswersResult<HttpResultQueryUserByUserId>(answer); result && result->IsHttpOk())
        jid = result->GetUserJid();
    if (jid.empty())
    {
        ShowModalTip(parts_.window, byShop ? wxString::FromUTF8("快速启动卖家聊天窗口，查询用户信息失败")
                                     : wxString::FromUTF8("快速启动买家聊天窗口，查询用户信息失败"));
        return;
    }
    // The own presence is sent to this contact before the conversation opens; without a current
    // user that step is skipped and the conversation still opens.
    if (const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser())
        IMClient::Instance()->SendUserStatusDirected(jid, static_cast<UserStatus::Status>(own->GetXmppShow()));
    parts_.navigation.OpenConversation(jid);
}

void ChatHttpAnswers::OnStarMarkUpdated(IMsg& answer)
{
    if (!AnswersFlagSet(AnswersResult<UpdateSignatureResult>(answer)))
        return;
    const wxString servedJid = answer.GetParam("servedJid");
    long mark = 0;
    answer.GetParam("starMark").ToLong(&mark);
    // The column and the notice both get the number parsed from the request, so this terminal and
    // the others show the same star; an unreadable number becomes 0.
    parts_.navigation.SetConversationStar(servedJid, static_cast<int>(mark));
    SendContactNotice(IQNotice::NOTICENAME_STARMARK, servedJid, wxString::Format("%ld", mark));
}

void ChatHttpAnswers::HandToConversation(IMsg& answer)
{
    const int type = answer.GetMsgType();
    // The platform message's send is always told; cards come only from answers that went through.
    if (type == MSG_SEND_KORVEX_MSG)
    {
        // Each kind of request names the buyer in its own parameter: accepterjid here, userJid for
        // an order, userjid for a product.
        if (IConversationView* view = parts_.conversations.FindConversation(answer.GetParam("accepterjid")))
            view->ShowSiteMessageSent(answer);
        return;
    }
    IMsgResult* result = answer.GetMsgResult();
    if (!result || !result->IsHttpOk())
        return;
    if (type == MSG_GET_ORDER_INFO)
    {
        if (IConversationView* view = parts_.conversations.FindConversation(answer.GetParam("userJid")))
            view->ShowOrderCard(answer);
    }
    else if (type == MSG_PRODUCT_BY_KXID || type == MSG_PRODUCT_BY_DEAL_ID)
    {
        if (IConversationView* view = parts_.conversations.FindConversation(answer.GetParam("userjid")))
            view->ShowProductCard(answer);
    }
}

// A record whose answer failed still goes to its conversation, marked: the column then says
// that the page could not be loaded instead of showing an empty one.
void ChatHttpAnswers::OnServedInfo(IMsg& answer)
{
    auto* result = AnswersResult<ServiceGetServeInfoResult>(answer);
    if (!result)
        return;
    // A copy, so that it can be marked as failed. The buyer's jid is read from this record and not
    // from the request, so a failed answer reaches its panel only if the record carries the jid.
    ServiceServeInfo info = result->GetServeInfo();
    info.SetLoadFailed(!result->IsHttpOk());
    IConversationView* panel = parts_.conversations.FindConversation(info.GetUserJid());
    if (!panel)
        return;
    // The panel keeps the record even when it is not in front; the shared column changes only for
    // the current conversation, or it would show one buyer's data beside another's chat.
    panel->SetServeInfo(info);
    if (parts_.conversations.IsCurrentConversation(info.GetUserJid()))
        parts_.infoColumn.ShowServedInfo(info.GetUserJid(), info);
}

void ChatHttpAnswers::OnProductsInfo(IMsg& answer)
{
    auto* result = AnswersResult<ServiceGetProductsInfoResult>(answer);
    if (!result)
        return;
    ServiceProductsInfo info = result->GetProductsInfo();
    info.SetLoadFailed(!result->IsHttpOk());
    IConversationView* panel = parts_.conversations.FindConversation(info.GetUserJid());
    if (!panel)
        return;
    // Stored and shown by the same rule as the service record above.
    panel->SetProductsInfo(info);
    if (parts_.conversations.IsCurrentConversation(info.GetUserJid()))
        parts_.infoColumn.LoadProductPage(info);
}

void ChatHttpAnswers::OnHistoryPageCount(IMsg& answer)
{
    // A failed count is dropped, leaving the history tab as it is.
    if (auto* result = AnswersResult<HistoryPageCountResult>(answer); result && result->IsHttpOk())
        parts_.history.OnPageCount(*result);
}

void ChatHttpAnswers::OnHistoryPage(IMsg& answer)
{
    if (auto* result = AnswersResult<HistoryPageResult>(answer); result && result->IsHttpOk())
        parts_.history.OnPage(*result);
}
