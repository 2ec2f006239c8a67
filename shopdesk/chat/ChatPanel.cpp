/*
 * Lays out one conversation, with the history above the editor, and turns incoming messages into
 * history entries. DeliverMessages decides for each message whose side it belongs on, appends an
 * entry with its text and then marks that entry with the message's uid. The other methods mostly
 * pass settings to the editor or keep state that the chat window reads back.
 */
#include "ChatPanel.h"

#include <wx/sizer.h>

#include "ChatItemLook.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "MessageItem.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"

namespace
{
const int PanelEditorHeight = 140;
const unsigned int PanelCharLimit = 1000;
const int PanelBuyerKind = 1;
const int PanelSellerKind = 2;

// The name the merchant knows the sender by: the message's own, else the registry's.
wxString PanelSenderName(const Message& message)
{
    // Falls back step by step: the nickname in the message, the display name in the registry, then
    // the raw sender id, so an unknown sender still gets a label.
    if (!message.GetFromNickName().empty())
        return message.GetFromNickName();
    const std::shared_ptr<UserInfo> sender = UserManager::Instance()->GetUser(message.GetFrom());
    return sender ? sender->GetDisplayName() : message.GetFrom();
}
}

ChatPanel::ChatPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetBackgroundColour(theme->GetColor(13));
    history_ = new MessageHistoryWindow(this, wxID_ANY);
    history_->SetBackgroundColour(theme->GetColor(13));
    history_->SetFont(theme->GetFont(1));
    history_->SetMargins(10, 5, 10, 5);
    ChatItemLook::Apply(*history_);
    input_ = new MessageEditCtrl(this, wxID_ANY);
    input_->SetCharLimits(PanelCharLimit);
    input_->SetMinSize(wxSize(-1, PanelEditorHeight));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Only the history has a stretch factor, so it takes all the extra height while the line and
    // the editor keep their minimum.
    sizer->Add(history_, 1, wxEXPAND);
    auto* line = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    line->SetBackgroundColour(wxColour(223, 223, 223));
    sizer->Add(line, 0, wxEXPAND);
    sizer->Add(input_, 0, wxEXPAND);
    SetSizer(sizer);
}

// The child windows need no delete, as wxWidgets destroys them with their parent.
ChatPanel::~ChatPanel() = default;

void ChatPanel::SetOwnerCells(UiUpdateBase** first, UiUpdateBase** second)
{
    ownerCells_[0] = first;
    ownerCells_[1] = second;
}

void ChatPanel::SetUser(const std::shared_ptr<UserInfo>& user)
{
    // A null user clears the record but keeps the last jid, so the panel still names its peer
    // while HasUser answers false.
    user_ = user;
    if (user_)
        userJid_ = user_->GetUserJid();
}

void ChatPanel::SetUserJid(const wxString& jid)
{
    userJid_ = jid;
}

bool ChatPanel::Update(UiParam*)
{
    return false;
}

void ChatPanel::DeliverMessages(const std::deque<Message>& messages)
{
    // One line of text per message until the conversation renders its parts.
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    for (const Message& message : messages)
    {
        // A message counts as the merchant's own if it was sent from here or if its sender is the
        // current account. One not marked Sent but coming from the own jid therefore gets kind 2.
        // With no current user, the direction alone decides.
        const bool mine = message.GetDirection() == Message::Sent || (own && message.GetFrom() == own->GetUserJid());
        const wxString name = PanelSenderName(message);
        const long id = history_->AppendItem(mine ? PanelSellerKind : PanelBuyerKind, name, message.GetTime());
        history_->AppendText(id, message.GetDisplayContent(), false);
        // The entry is looked up again by its id because AppendItem returns no object; if it is
        // not found, the text stays but the entry gets no uid.
        if (const std::shared_ptr<MessageItem> item = history_->FindItem(id))
        {
            item->SetIsMe(mine);
            item->SetMessageUid(message.GetUid());
            item->SetMessageContent(message.GetDisplayContent());
        }
    }
    // Scrolls once after the whole batch, not for each message.
    history_->ScrollToBottom();
}

void ChatPanel::DisableAll()
{
    history_->Disable();
    input_->Disable();
}

void ChatPanel::OnFileUpload(FileUploadEvent&)
{
}

void ChatPanel::OnFileDownload(FileDownloadEvent&)
{
}

void ChatPanel::OnAnimationLoad(AnimationLoadEvent&)
{
}

void ChatPanel::CancelUpload()
{
    uploadState_ = 0;
}

void ChatPanel::SetEnterMode(int mode, const wxString& tooltip)
{
    enterMode_ = mode;
    sendTooltip_ = tooltip;
    // Mode 1 makes Enter send; any other value makes it insert a line feed.
    input_->SetEnterMode(mode == 1 ? MessageEditCtrl::EnterSends : MessageEditCtrl::EnterInsertsLineFeed);
}

void ChatPanel::FocusEditor()
{
    // After DisableAll the editor must not be given the keyboard focus.
    if (input_->IsEnabled())
        input_->SetFocus();
}

void ChatPanel::AddTextWithEmoji(const wxString& text)
{
    input_->AddText(text);
}
