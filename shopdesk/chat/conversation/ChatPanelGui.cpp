/*
 * Builds the conversation panel's child windows once, in the constructor, and wires clicks and
 * timers to virtual handlers that a derived class overrides. BuildToolbar and BuildBottomRow
 * create their children, fill the member pointers and return a row sizer, which the constructor
 * stacks in one column. ConnectHandlers dereferences those pointers, so it has to run after both
 * rows exist. The destructor stops the timers and unbinds the handlers while the children still
 * live; the base window deletes them afterwards.
 */
#include "chat/conversation/ChatPanelGui.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "BitmapToggleButton.h"
#include "MarqueeText.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "ToolTipRest.h"

namespace
{
const wxSize PanelGuiSize(500, 450);
const wxSize PanelGuiMinSize(300, 450);
const wxSize PanelGuiHistoryMin(300, 300);
const wxSize PanelGuiEditorMin(300, 150);
// Goes on one side of a toolbar button only, so neighbours stand 8 pixels apart and not 16.
const int PanelGuiToolBorder = 8;
// Goes above and below the bottom row's buttons, not between them.
const int PanelGuiButtonBorder = 10;

}

ChatPanelGui::ChatPanelGui(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, PanelGuiSize, wxTAB_TRAVERSAL)
{
    SetMinSize(PanelGuiMinSize);
    // The panel starts hidden, so whoever places it has to show it.
    Hide();
    // The four timers report to this panel and so share OnTimer. SetOwner without an id gives each
    // timer an id of its own, which tells them apart there. None is started here.
    for (wxTimer* timer : {&m_hintTimer, &m_tipTimer, &m_phraseTipTimer, &m_uploadTimer})
        timer->SetOwner(this);

    auto* column = new wxBoxSizer(wxVERTICAL);
    m_historyView = new MessageHistoryWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                                             "MessageHistoryWindow");
    m_historyView->SetMinSize(PanelGuiHistoryMin);
    // Only the history has a proportion above 0, so it alone takes the spare height when the panel
    // grows.
    column->Add(m_historyView, 1, wxEXPAND);
    m_separator = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    m_separator->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::ChatDivider));
    // The 1 pixel line has 2 pixels above and 2 below, so it uses 5 pixels of height.
    column->Add(m_separator, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
    column->Add(BuildToolbar(), 0, wxEXPAND);
    m_editor = new MessageEditCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                                   "MessageEditCtrl");
    m_editor->SetMinSize(PanelGuiEditorMin);
    column->Add(m_editor, 0, wxEXPAND);
    column->Add(BuildBottomRow(), 0, wxEXPAND);
    SetSizer(column);
    Layout();
    ConnectHandlers();
}

ChatPanelGui::~ChatPanelGui()
{
    // The derived part is already gone here, so no timer may go on firing into a panel that is
    // being torn down.
    for (wxTimer* timer : {&m_hintTimer, &m_tipTimer, &m_phraseTipTimer, &m_uploadTimer})
        timer->Stop();
    DisconnectHandlers();
}

// The button has no bitmap yet; the picture has to be set later through the returned pointer.
// `side` is the edge that gets the toolbar border.
wxBitmapButton* ChatPanelGui::AddToolButton(wxSizer* row, const wxString& tooltip, int side)
{
    auto* button = new wxBitmapButton(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                      wxBU_AUTODRAW | wxBORDER_NONE);
    button->SetToolTip(tooltip);
    ToolTipRest::AttachTo(button);
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | side, PanelGuiToolBorder);
    return button;
}

// The same as AddToolButton for a button that keeps a pressed state.
BitmapToggleButton* ChatPanelGui::AddToolToggle(wxSizer* row, const wxString& tooltip, int side)
{
    auto* toggle = new BitmapToggleButton(this, wxID_ANY, wxNullBitmap);
    toggle->SetToolTip(tooltip);
    ToolTipRest::AttachTo(toggle);
    row->Add(toggle, 0, wxALIGN_CENTER_VERTICAL | side, PanelGuiToolBorder);
    return toggle;
}

wxSizer* ChatPanelGui::BuildToolbar()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sendImageButton = AddToolButton(row, wxString::FromUTF8("发送图片"), wxLEFT);
    m_emojiButton = AddToolButton(row, wxString::FromUTF8("发送表情"), wxLEFT);
    m_sendFileButton = AddToolButton(row, wxString::FromUTF8("发送文件"), wxLEFT);
    m_transferButton = AddToolButton(row, wxString::FromUTF8("转接"), wxLEFT);
    m_screenshotToggle = AddToolToggle(row, wxString::FromUTF8("截屏"), wxLEFT);
    m_askCommentButton = AddToolButton(row, wxString::FromUTF8("邀评"), wxLEFT);
    // The spacer takes the free width: the six buttons before it stay at the left edge and the
    // eight after it are pushed to the right one. That is why the border changes from wxLEFT to
    // wxRIGHT here.
    row->AddStretchSpacer();
    m_suggestionButton = AddToolButton(row, wxString::FromUTF8("功能建议"), wxRIGHT);
    m_backOfficeButton = AddToolButton(row, wxString::FromUTF8("进入后台"), wxRIGHT);
    // This toggle and the next share a place in the row: for a known buyer
    // ChatPanelToolbar::UpdateFriendButtons hides both and shows one.
    m_addFriendToggle = AddToolToggle(row, wxString::FromUTF8("添加好友"), wxRIGHT);
    m_removeFriendToggle = AddToolToggle(row, wxString::FromUTF8("移除好友"), wxRIGHT);
    m_siteMessageButton = AddToolButton(row, wxString::FromUTF8("站内消息"), wxRIGHT);
    m_workOrderToggle = AddToolToggle(row, wxString::FromUTF8("快捷工单"), wxRIGHT);
    m_phraseToggle = AddToolToggle(row, wxString::FromUTF8("快捷短语"), wxRIGHT);
    m_historyToggle = AddToolToggle(row, wxString::FromUTF8("聊天记录"), wxRIGHT);
    return row;
}

wxSizer* ChatPanelGui::BuildBottomRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_tips = new MarqueeText(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "MarqueeText");
    // Narrow enough that "结束服务" and "发送" keep their place in the narrowest centre column;
    // the tips take the row's free width, and one still wider moves so all of it is seen.
    m_tips->SetMinSize(wxSize(150, 20));
    // In a row 500 pixels wide the counter, the two spacers and the three buttons ask for 70 + 10
    // + 180 = 260. The tips get the other 240, and 230 of it after the 5 pixel border on each
    // side.
    row->Add(m_tips, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Without wxST_NO_AUTORESIZE each new count would resize the label; the fixed width and right
    // alignment keep the end of the text in place.
    m_counter = new wxStaticText(this, wxID_ANY, "0/1000", wxDefaultPosition, wxSize(70, -1),
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_counter->Wrap(-1);
    row->Add(m_counter, 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(5);
    const int buttonFlags = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM;
    m_endServiceButton = new RoundedCornerButton(this, wxID_ANY, wxString::FromUTF8("结束服务"), wxDefaultPosition,
                                                 wxSize(90, -1), wxBORDER_NONE);
    row->Add(m_endServiceButton, 0, buttonFlags, PanelGuiButtonBorder);
    m_sendButton = new RoundedCornerButton(this, wxID_ANY, wxString::FromUTF8("发送"), wxDefaultPosition, wxSize(60, -1),
                                           wxBORDER_NONE);
    row->Add(m_sendButton, 0, buttonFlags, PanelGuiButtonBorder);
    // Has no label of its own and no gap to the send button, so the two sit edge to edge.
    m_sendModeButton = new RoundedCornerButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(30, -1),
                                               wxBORDER_NONE);
    row->Add(m_sendModeButton, 0, buttonFlags, PanelGuiButtonBorder);
    row->AddSpacer(5);
    return row;
}

// The handlers are virtual, so binding the base class method still calls the derived class's
// override.
void ChatPanelGui::ConnectHandlers()
{
    m_sendImageButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendImageClick, this);
    m_emojiButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonEmojiClick, this);
    m_sendFileButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendFileClick, this);
    m_transferButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonForwardClick, this);
    m_askCommentButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonAskCommentClick, this);
    m_suggestionButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSuggestionClick, this);
    m_siteMessageButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSiteMessageClick, this);
    m_endServiceButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonEndServiceClick, this);
    m_sendButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendClick, this);
    m_sendModeButton->Bind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendModeClick, this);
    // Bound on the panel itself, because the timers name it as their owner.
    Bind(wxEVT_TIMER, &ChatPanelGui::OnTimer, this);
}

// Unbind finds a binding by its event type, method and object, so these lines have to match those
// in ConnectHandlers; a handler added there needs its counterpart here.
void ChatPanelGui::DisconnectHandlers()
{
    m_sendImageButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendImageClick, this);
    m_emojiButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonEmojiClick, this);
    m_sendFileButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendFileClick, this);
    m_transferButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonForwardClick, this);
    m_askCommentButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonAskCommentClick, this);
    m_suggestionButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSuggestionClick, this);
    m_siteMessageButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSiteMessageClick, this);
    m_endServiceButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonEndServiceClick, this);
    m_sendButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendClick, this);
    m_sendModeButton->Unbind(wxEVT_BUTTON, &ChatPanelGui::OnButtonSendModeClick, this);
    Unbind(wxEVT_TIMER, &ChatPanelGui::OnTimer, this);
}
