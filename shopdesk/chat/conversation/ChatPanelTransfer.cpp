/*
 * Takes a buyer's conversation from the transfer button to a colleague. OnTransferButton checks
 * the buyer's presence, a running upload and the team's rights, then pops up a menu built from the
 * current users. A chosen colleague leads to a reason dialog and a request to the server, and
 * OnTransferRegistered sends the colleague a message once the server has accepted it. The dialogs
 * run modal loops in which the panel may close, so after each one the holder is checked before
 * anything else of the panel is used.
 */
#include "chat/conversation/ChatPanelTransfer.h"

#include <memory>

#include <wx/menu.h>

#include "EncryptedLogger.h"
#include "IMClient.h"
#include "IMsg.h"
#include "MenuItemOwn.h"
#include "Message.h"
#include "MessageEditCtrl.h"
#include "PubTools.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "chat/conversation/ChatPanelDialogs.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/HtmlText.h"
#include "dialogs/UserInputTitleDialog.h"
#include "dialogs/UserTipDialog.h"
#include "protocol/MerchantSite.h"
#include "protocol/HttpResultRegisterTransfer.h"

namespace
{
// Differs from wxID_OK, so a caller that tests for OK treats a closed panel as a refusal.
const int PanelTransferClosed = -1;
const int PanelTransferItemHeight = 30;
const unsigned int PanelTransferReasonLimit = 50;

const EncryptedLogger& PanelTransferLogger()
{
    static const EncryptedLogger logger("ChatPanel");
    return logger;
}

// Empty when there is no current user.
wxString PanelTransferOwnJid()
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    return own ? own->GetUserJid() : wxString();
}

// Falls back step by step: the nickname, then the display name when the nickname is empty, and the
// plain jid for an unknown user.
wxString PanelTransferNickOf(const std::shared_ptr<UserInfo>& user, const wxString& jid)
{
    if (!user)
        return jid;
    return user->GetNickName().empty() ? user->GetDisplayName() : user->GetNickName();
}

wxString PanelTransferRedName(const wxString& text)
{
    // The name is escaped before the font tag goes round it; the other way round the tag itself
    // would be shown as text.
    return "<font color='#ff0000'>" + PubTools::IsolatedName(EscapeHtml(text)) + "</font>";
}

// GTK draws menu items itself; the look is handed over all the same, so every desktop gets
// the same calls.
MenuItemOwn* PanelTransferItem(wxMenu* menu, int id, const wxString& label, wxMenu* subMenu = nullptr)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    // The caller has to append the item to `menu`, which then owns it together with its submenu.
    auto* item = new MenuItemOwn(menu, id, label, wxString(), wxITEM_NORMAL, subMenu);
    item->SetHeight(PanelTransferItemHeight);
    item->SetIcon(theme->GetBitmap(ThemeBitmap::JumpMenuNormal), theme->GetBitmap(ThemeBitmap::JumpMenuHover),
                  theme->GetBitmap(ThemeBitmap::JumpMenuDisabled));
    // The 14 is a height in pixels; a width of 0 lets the font choose its own.
    wxFont font(wxFontInfo(wxSize(0, 14)).FaceName(wxString::FromUTF8("微软雅黑")).AntiAliased());
    item->SetTextFont(font);
    item->SetBackColor(*wxWHITE, theme->GetColor(ThemeColour::RedButton), *wxWHITE);
    item->SetTextColor(*wxBLACK, *wxWHITE, theme->GetColor(ThemeColour::FaintText));
    return item;
}
}

ChatPanelTransfer::ChatPanelTransfer(Host host) : host_(std::move(host))
{
}

// ---- the buttons ----

void ChatPanelTransfer::OnTransferButton()
{
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(host_.buyerJid());
    // Only a known buyer can be refused as absent; an unknown one passes on to the next checks.
    if (buyer && !TransferMenuModel::IsPresent(buyer->GetXmppShow()))
    {
        PanelTransferLogger().Info(wxString::FromUTF8("OnButtonForwardClick:状态是离线(status is offline)!"));
        RunMessageBox(wxString::FromUTF8("当前用户不在服务中，无法被转接"), false, wxString::FromUTF8("关闭"), wxString());
        return;
    }
    // The question is asked only while a file goes up, and anything but agreement ends the press
    // here.
    if (host_.isUploading() && !ConfirmLeavingUpload())
        return;
    // True means refused and already explained, so the menu opens on false.
    if (!CheckTransferRights())
        ShowTransferMenu();
}

bool ChatPanelTransfer::ConfirmLeavingUpload()
{
    const int answer = RunMessageBox(wxString::FromUTF8("您有正在上传的文件，确认要离开吗，离开页面后上传将中断"), false,
                                     wxString::FromUTF8("确定"), wxString::FromUTF8("取消"));
    // Cancel, closing the box and a panel closed meanwhile all end here, so the upload is
    // cancelled only on a clear OK from a living panel.
    if (answer != wxID_OK)
        return false;
    host_.cancelUpload();
    return true;
}

bool ChatPanelTransfer::CheckTransferRights()
{
    // Read afresh on each press, so a right granted since the last one counts.
    rights_ = TransferRights::Of(UserManager::Instance()->GetUsers(), PanelTransferOwnJid());
    if (rights_.HasAny())
        return false;
    ShowExplanation("请创建子账号或对已有子账号授权IM售前或售后权限，授权后才可以使用转接功能转给相应的客服。");
    // The panel may have been destroyed during the explanation, so a constant is returned and no
    // member is read.
    return true;
}

void ChatPanelTransfer::ShowNoPreSaleRightsTip()
{
    ShowExplanation("请创建子账号或对已有子账号授权IM售前权限，授权后才可以使用转接功能转给相应的客服。");
}

void ChatPanelTransfer::ShowNoAfterSaleRightsTip()
{
    ShowExplanation("请创建子账号或对已有子账号授权IM售后权限，授权后才可以使用转接功能转给相应的客服。");
}

wxString ChatPanelTransfer::RightsExplanation(const wxString& text)
{
    // `text` goes into the markup as it is, so it has to be ready HTML. The result must be shown
    // as HTML too, or the link appears as source text.
    return text + "</br></br><div style='text-align: center'><a class='link' target='_blank' style='color:#09c' href='" +
           MerchantSite::PageAddress("/users/sub_accounts") + "'>" + wxString::FromUTF8(" 去创建子账号并授权账号 >> ") +
           "</a></div>";
}

void ChatPanelTransfer::ShowExplanation(const char* text)
{
    // The empty second label leaves the box's second button untouched.
    RunMessageBox(RightsExplanation(wxString::FromUTF8(text)), true, wxString::FromUTF8("关闭"), wxString());
}

// ---- the colleague menu ----

void ChatPanelTransfer::ShowTransferMenu()
{
    // The menu lives only for this call, so popupMenu has to be done with it on return.
    wxMenu menu;
    BuildTransferMenu(menu);
    if (host_.popupMenu)
        host_.popupMenu(menu);
}

void ChatPanelTransfer::BuildTransferMenu(wxMenu& menu)
{
    // Replaces the model of the last press. The ids in the menu are valid only against this model,
    // which OnTransferMenu searches.
    menu_ = TransferMenuModel::Build(UserManager::Instance()->GetUsers(), PanelTransferOwnJid());
    for (const TransferMenuModel::Group& group : menu_.GetGroups())
    {
        auto* subMenu = new wxMenu();
        for (const TransferMenuModel::Colleague& colleague : group.colleagues)
        {
            subMenu->Append(PanelTransferItem(subMenu, colleague.id, colleague.label));
            // Enable looks the item up by id, so it has to come after Append.
            subMenu->Enable(colleague.id, colleague.enabled);
        }
        menu.Append(PanelTransferItem(&menu, group.id, group.name, subMenu));
        menu.Enable(group.id, group.enabled);
    }
    // An id above 0 means the model wants an entry without colleagues for this group; choosing it
    // explains the right that is lacking.
    if (menu_.GetPreSaleId() > 0)
        menu.Append(PanelTransferItem(&menu, menu_.GetPreSaleId(), TransferRights::PreSaleGroup));
    if (menu_.GetAfterSaleId() > 0)
        menu.Append(PanelTransferItem(&menu, menu_.GetAfterSaleId(), TransferRights::AfterSaleGroup));
    // One binding covers the model's whole id range, and it goes away with the menu.
    menu.Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { OnTransferMenu(event.GetId()); }, TransferMenuModel::FirstId,
        TransferMenuModel::LastId);
}

void ChatPanelTransfer::OnTransferMenu(int id)
{
    const TransferMenuModel::Colleague* colleague = menu_.Find(id);
    if (colleague)
    {
        // The reason dialog runs a loop that may rebuild the menu: the choice is copied.
        const TransferMenuModel::Colleague chosen = *colleague;
        AskReasonAndPutUp(chosen);
    }
    else if (id == menu_.GetPreSaleId())
        ShowNoPreSaleRightsTip();
    else if (id == menu_.GetAfterSaleId())
        ShowNoAfterSaleRightsTip();
}

void ChatPanelTransfer::AskReasonAndPutUp(const TransferMenuModel::Colleague& colleague)
{
    // Read once before the dialog, so the names shown and the request sent concern the same buyer.
    const wxString buyerJid = host_.buyerJid();
    UserManager* users = UserManager::Instance();
    const std::shared_ptr<UserInputTitleDialog> dialog =
        host_.dialogs->Hold(ChatPanelDialogs::TitledInput, new UserInputTitleDialog(host_.dialogParent));
    PrepareReasonDialog(*dialog, PanelTransferNickOf(users->GetUser(buyerJid), buyerJid),
                        PanelTransferNickOf(users->GetUser(colleague.jid), colleague.jid));
    const int answer = dialog->ShowModal();
    // Checked before the answer is looked at: if the panel closed, its end is finished here and no
    // request goes out.
    if (!host_.dialogs->Holds(ChatPanelDialogs::TitledInput, dialog.get()))
    {
        host_.finishClose();
        return;
    }
    if (answer != wxID_OK)
        return;
    wxString reason = dialog->GetInputText();
    // The pair is replaced before the single line feed, so \"a\\r\\nb\" becomes \"a b\"; in the
    // other order a carriage return would stay in the reason.
    reason.Replace("\r\n", " ");
    reason.Replace("\n", " ");
    // The service type and group go along because OnTransferRegistered reads them back from the
    // request for the colleague's message.
    host_.requests()->PutShift(PanelTransferOwnJid(), buyerJid, colleague.jid, wxString::Format("%d", colleague.id), reason,
                             colleague.serveType, colleague.groupId);
}

void ChatPanelTransfer::PrepareReasonDialog(UserInputTitleDialog& dialog, const wxString& buyerNick,
                                            const wxString& colleagueNick)
{
    dialog.SetTitle(wxString::FromUTF8("发起转接"));
    // The message is HTML, which is why both names pass through PanelTransferRedName.
    dialog.SetMessage(wxString::FromUTF8("您要将与 ") + PanelTransferRedName(buyerNick) + wxString::FromUTF8(" 的对话转交给 ") +
                      PanelTransferRedName(colleagueNick));
    // The editor and the dialog each keep a limit of their own; both get 50 and have to stay
    // equal.
    dialog.m_editor->SetCharLimits(PanelTransferReasonLimit);
    dialog.m_maxChars = static_cast<int>(PanelTransferReasonLimit);
    dialog.m_editor->SetHintText(wxString::FromUTF8("可以捎一句话给TA说明转接原因哦~"));
    dialog.m_okButton->SetLabelText(wxString::FromUTF8("转接"));
    dialog.m_cancelButton->SetLabelText(wxString::FromUTF8("放弃"));
}

// ---- the registered transfer ----

void ChatPanelTransfer::OnTransferRegistered(IMsg& request)
{
    auto* result = dynamic_cast<HttpResultRegisterTransfer*>(request.GetMsgResult());
    const wxString buyerJid = request.GetParam("servedJid");
    // A missing or different result type, a failure and an answer for another buyer are dropped
    // without a message.
    if (!result || !result->IsSuccess() || buyerJid != host_.buyerJid())
        return;
    Message shift = Message::Create(Message::Sent, request.GetParam("serverJid"), request.GetParam("newServerJid"),
                                    request.GetParam("inputText"), wxDateTime::Now(), false);
    shift.SetSubject(Message::subjectRequestShift);
    // Holds the jid and the name with a comma between; for an unknown buyer b1 it reads \"b1,b1\".
    shift.SetSubjectValue(buyerJid + "," + PanelTransferNickOf(UserManager::Instance()->GetUser(buyerJid), buyerJid));
    // The group travelled with the request: a menu rebuilt meanwhile names other colleagues.
    shift.AddExtention(Message::extendShiftServeType, request.GetParam("extendShiftServeType"));
    const wxString groupId = request.GetParam("extendShiftGroupId");
    // A transfer without a group carries no group extension at all, rather than an empty one.
    if (!groupId.empty())
        shift.AddExtention(Message::extendShiftGroupId, groupId);
    IMClient::Instance()->SendMessageW(shift);
}

// ---- dialogs ----

int ChatPanelTransfer::RunMessageBox(const wxString& text, bool html, const wxString& first, const wxString& second)
{
    // The second owner keeps the box alive for the comparison after the loop, even if a closing
    // panel has emptied the holder.
    const std::shared_ptr<UserTipDialog> box =
        host_.dialogs->Hold(ChatPanelDialogs::MessageBox, new UserTipDialog(host_.dialogParent));
    if (html)
        box->SetMessage(text);
    else
        box->SetPlainMessage(text);
    box->SetFirstButtonLabel(first);
    if (!second.empty())
        box->SetSecondButtonLabel(second);
    const int answer = box->ShowModal();
    if (!host_.dialogs->Holds(ChatPanelDialogs::MessageBox, box.get()))
    {
        // The panel is destroyed here, so only a constant follows.
        host_.finishClose();
        return PanelTransferClosed;
    }
    return answer;
}
