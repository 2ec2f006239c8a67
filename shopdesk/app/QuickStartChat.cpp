/*
 * Opens a conversation from a buyer's user id or a shop id, neither of which is the jid the chat
 * needs. A link command reaches Update, a lookup is posted, and its answer comes back through
 * Update to OpenConversation. Links that arrive before the login is complete wait in the pending
 * fields. Login registers the seller's instance and starts a one-shot timer that runs the waiting
 * links through the same methods again.
 */
#include "app/QuickStartChat.h"

#include <wx/app.h>

#include "EncryptedLogger.h"
#include "IMClient.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "app/AppInstanceManager.h"
#include "bus/BuyerLinkPayload.h"
#include "bus/ChatCommand.h"
#include "bus/MainBarCommand.h"
#include "bus/QuickStartCommand.h"
#include "bus/ShopLinkPayload.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UiParamHttp.h"
#include "bus/UserPayload.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultQueryUserByShopId.h"
#include "protocol/HttpResultQueryUserByUserId.h"

namespace
{
const char* const QuickStartBuyerFailure = "快速启动买家聊天窗口，查询用户信息失败";
const char* const QuickStartShopFailure = "快速启动卖家聊天窗口，查询用户信息失败";

const EncryptedLogger& QuickStartLogger()
{
    static const EncryptedLogger logger("MainDialog");
    return logger;
}

void QuickStartDispatch(UiAddress address, const wxString& jid = wxString())
{
    UiParam param(address);
    // Without a jid the command goes out with no user payload at all, not with an empty one.
    if (!jid.empty())
        UserPayload{jid}.WriteTo(param);
    MainUi::Instance()->Dispatch(&param);
}

void QuickStartFailureTip(const char* text)
{
    auto* tip = new UserTipDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    tip->SetPlainMessage(wxString::FromUTF8(text));
    tip->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    tip->CentreOnScreen();
    tip->ShowModal();
    // ShowModal returns only once the tip is closed, and wx windows are given up through Destroy
    // rather than delete.
    tip->Destroy();
}
} // namespace

QuickStartChat::QuickStartChat(AppInstanceManager* instances) : instances_(instances), replayTimer_(this)
{
    // The timer's events come to this object because it is the timer's owner; binding by id keeps
    // other timers out of the handler.
    Bind(wxEVT_TIMER, &QuickStartChat::OnReplayTimer, this, replayTimer_.GetId());
}

QuickStartChat::~QuickStartChat()
{
    // Stopped before the handler is unbound, so the timer starts no further replay while the
    // object goes away.
    replayTimer_.Stop();
    Unbind(wxEVT_TIMER, &QuickStartChat::OnReplayTimer, this, replayTimer_.GetId());
}

bool QuickStartChat::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_HTTP_ANSWER:
        if (auto* http = dynamic_cast<UiParamHttp*>(param); http && http->GetAnswer())
            OnHttpAnswer(http->GetAnswer());
        break;
    case UI_CMD_LOGGED_IN:
        OnLoggedIn();
        break;
    // The braces give the payload a scope of its own; without them the later case labels would
    // jump past its initialisation, which does not compile.
    case QUICK_START_CMD_BUYER_LINK:
    {
        const BuyerLinkPayload link = BuyerLinkPayload::ReadFrom(*param);
        StartBuyerChat(link.userId, link.sellerId);
    }
        break;
    case QUICK_START_CMD_SHOP_LINK:
        StartSellerChat(ShopLinkPayload::ReadFrom(*param).shopId);
        break;
    default:
        break;
    }
    return true;
}

void QuickStartChat::Close()
{
    // Taken off the bus before the delete, so that the bus holds no pointer to a dead module.
    MainUi::Instance()->RemoveModule(this);
    delete this;
}

void QuickStartChat::StartBuyerChat(const wxString& userId, const wxString& sellerId)
{
    // This also makes the replay harmless when no link waited, since the pending fields are then
    // empty.
    if (userId.empty() || sellerId.empty())
        return;
    const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser();
    // Both conditions matter: the engine must be logged in, and the current user must be known
    // because the seller id is compared with it below.
    if (!IMClient::Instance()->IsLoginSucceeded() || !self)
    {
        // A later link replaces an earlier one: only the last is replayed.
        pendingUserId_ = userId;
        pendingSellerId_ = sellerId;
        return;
    }
    // A link for another seller is dropped without a message. With seller 9 logged in, a link
    // naming seller 7 posts no lookup, yet the pending ids are still cleared, so it does not come
    // back at the next login.
    if (sellerId == self->GetForeignPersonal())
    {
        QuickStartLogger().Info("StartChatByUserId,userId:" + userId);
        PostLookup(MSG_BUYER_BY_USER_ID, "im/user/buyerInfoByUserId", "userId", userId, true);
    }
    // During a replay the arguments are references to these very fields, so they may be cleared
    // only after their last use.
    pendingUserId_.clear();
    pendingSellerId_.clear();
}

void QuickStartChat::StartSellerChat(const wxString& shopId)
{
    if (shopId.empty())
        return;
    // A shop link names no seller, so there is nothing to compare and the login state alone
    // decides. As with buyer links, a later one overwrites the one that waits.
    if (!IMClient::Instance()->IsLoginSucceeded())
    {
        pendingShopId_ = shopId;
        return;
    }
    QuickStartLogger().Info("StartChatByShopId,ShopId:" + shopId);
    PostLookup(MSG_ALLOCATE_BY_SHOP, "im/allocation/sellerallocation", "busUid", shopId, false);
    pendingShopId_.clear();
}

void QuickStartChat::PostLookup(int msgType, const wxString& address, const wxString& key, const wxString& value,
                                bool newBuyer)
{
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* message = http.CreateHttpMessage(this, static_cast<MSG_TYPE>(msgType));
    message->SetAddress(address);
    message->AddParam(key, value, true);
    // The flag picks the extra parameter and the result class together. The class must match the
    // cast in OnBuyerAnswer or OnShopAnswer, otherwise a good answer would be taken for a failure.
    if (newBuyer)
    {
        message->AddParam("isShouldNew", "1", true);
        message->SetMsgResult(new HttpResultQueryUserByUserId());
    }
    else
        message->SetMsgResult(new HttpResultQueryUserByShopId());
    http.PostHttpMessage(message);
}

void QuickStartChat::OnLoggedIn()
{
    const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser();
    if (self && instances_)
        instances_->RegisterInstance(self->GetForeignPersonal());
    // Started even when no instance was registered, because waiting links do not depend on the
    // registration. Starting a timer that is already running restarts it, so two quick logins lead
    // to one replay.
    replayTimer_.StartOnce(static_cast<int>(replayDelay_.count()));
}

// The links that waited for the login; a shop link is replayed as well as a buyer link.
void QuickStartChat::OnReplayTimer(wxTimerEvent&)
{
    // If the login is gone again by now, both methods store their link once more and it waits for
    // the next login.
    StartBuyerChat(pendingUserId_, pendingSellerId_);
    StartSellerChat(pendingShopId_);
}

void QuickStartChat::OnHttpAnswer(IMsg* answer)
{
    if (answer->GetMsgType() == MSG_BUYER_BY_USER_ID)
        OnBuyerAnswer(answer);
    else if (answer->GetMsgType() == MSG_ALLOCATE_BY_SHOP)
        OnShopAnswer(answer);
}

void QuickStartChat::OnBuyerAnswer(IMsg* answer)
{
    auto* result = dynamic_cast<HttpResultQueryUserByUserId*>(answer->GetMsgResult());
    // A missing result, one of the wrong class and a failed request all become an empty jid, which
    // OpenConversation reports with the given text.
    OpenConversation(result && result->IsHttpOk() ? result->GetUserJid() : wxString(), QuickStartBuyerFailure);
}

void QuickStartChat::OnShopAnswer(IMsg* answer)
{
    auto* result = dynamic_cast<HttpResultQueryUserByShopId*>(answer->GetMsgResult());
    OpenConversation(result && result->IsHttpOk() ? result->GetUserJid() : wxString(), QuickStartShopFailure);
}

void QuickStartChat::OpenConversation(const wxString& jid, const char* failureText)
{
    if (jid.empty())
    {
        QuickStartFailureTip(failureText);
        return;
    }
    // Our own presence goes directly to this contact, and is skipped when there is no current
    // user; the conversation opens either way.
    if (const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser())
        IMClient::Instance()->SendUserStatusDirected(jid, static_cast<UserStatus::Status>(self->GetXmppShow()));
    UserManager::Instance()->AddUser(jid);
    // The contact is added before these commands go out. They run in a fixed order, main bar, chat
    // window, then the conversation, and only the last carries the jid.
    QuickStartDispatch(BAR_CMD_CHAT_OPENED);
    QuickStartDispatch(CHAT_CMD_SHOW);
    QuickStartDispatch(CHAT_CMD_OPEN, jid);
}
