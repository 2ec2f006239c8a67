/*
 * Drives the search for a buyer from the typed text to an opened chat. Search hands the text to
 * the request builder; the answer arrives separately through OnSearchResult, which fills hits_ and
 * has ShowResults render them as a page. That page reports a pick as a new-window address, which
 * SelectFromAddress turns into selectedJid_ for OnStartChat. The message line and the results
 * panel take turns: showing one hides the other, and Refit then resizes the dialog. An ordinary
 * close hides the window and keeps the object for the next Present.
 */
#include "dialogs/SearchContactDialog.h"

#include <algorithm>

#include <wx/panel.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/uri.h>
#include <wx/webview.h>

#include "CustomComboBox.h"
#include "IMClient.h"
#include "IMsg.h"
#include "RoundedCornerButton.h"
#include "SearchContactMessageResult.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/ChatCommand.h"
#include "bus/UiUpdateBase.h"
#include "bus/UserPayload.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"
#include "platform/WindowStacking.h"

namespace
{
constexpr int SearchModeByName = 0;

// By mode: what the field asks for, and what a search that found nobody says.
const char* const SearchPrompts[] = {"请准确输入买家用户名/手机号/邮箱！", "请准确输入订单号！"};
// Indexed by GetMode, like the arrays beside it, so the entries must stay in the order of the mode
// list.
const char* const SearchNotFound[] = {"没有找到用户，请确认买家用户名/手机号/邮箱输入正确~", "没有找到用户，请准确输入订单号~"};
const char* const SearchModeNames[] = {"用户名/手机号/邮箱", "订单号"};
} // namespace

SearchContactDialog::SearchContactDialog(wxWindow* parent) : SearchContactDialogGui(parent)
{
    SetTitle(wxString::FromUTF8("添加联系人"));
    templates_ = SearchResultPage::Load();
    page_ = std::make_unique<WebPage>(m_results);
    page_->SetNewWindowHandler([this](const wxString& address) { return SelectFromAddress(address); });
    m_results->Bind(WebViewLibrary::Loaded(), &SearchContactDialog::OnPageLoaded, this);
    // Hidden before the first Refit, so the dialog opens without room for results.
    m_resultsPanel->Hide();
    ApplyLook();
    m_searchField->SetDescriptiveText(wxString::FromUTF8(SearchPrompts[SearchModeByName]));
    Refit();
    CentreOnScreen();
}

SearchContactDialog::~SearchContactDialog()
{
    // The base class destroys the view later, so the handler and the wrapper around the view go
    // first.
    m_results->Unbind(WebViewLibrary::Loaded(), &SearchContactDialog::OnPageLoaded, this);
    page_.reset();
}

void SearchContactDialog::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetTitleColor(*wxBLACK);
    CreateButtons(true, false);
    SetBackgroundColour(theme->GetColor(ThemeColour::PaleBackground));
    SetFont(theme->GetFont(ThemeFont::Text));
    m_mainPanel->SetFont(theme->GetFont(ThemeFont::Text));
    m_modeFrame->SetBackgroundColour(theme->GetColor(ThemeColour::PaleBackground));
    StyleModeList();
    StyleButtons();
}

void SearchContactDialog::StyleModeList()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_mode->SetButtonBitmaps(theme->GetBitmap(ThemeBitmap::ComboButtonNormal),
                             theme->GetBitmap(ThemeBitmap::ComboButtonPressed),
                             theme->GetBitmap(ThemeBitmap::ComboButtonHover), wxNullBitmap);
    m_mode->EnableCustomButton(true);
    m_mode->SetPopupMargins(2, 2);
    m_mode->SetPopupItemMargins(6, 2);
    m_mode->SetEditCtrlMargins(6, 0);
    m_mode->SetPopupCtrlBorderSize(1);
    m_mode->SetFont(theme->GetFont(ThemeFont::ChoiceText));
    m_mode->SetPopSpacing(4);
    m_mode->SetPopupExpand(1, 1);
}

void SearchContactDialog::StyleButtons()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxColour red = theme->GetColor(ThemeColour::RedButton);
    const wxColour redPressed = theme->GetColor(ThemeColour::RedButtonPressed);
    for (RoundedCornerButton* button : {m_findButton, m_startButton})
    {
        button->SetBackgroundColors(red, theme->GetColor(ThemeColour::RedButtonHover), red, redPressed, redPressed);
        const wxColour text = theme->GetColor(ThemeColour::White);
        button->SetFontColors(text, text, text, text, text);
        button->SetFont(theme->GetFont(ThemeFont::ButtonText));
    }
    const wxColour grey = theme->GetColor(ThemeColour::GreyButton);
    m_closeButton->SetBackgroundColors(grey, theme->GetColor(ThemeColour::GreyButtonHover), grey,
                                       theme->GetColor(ThemeColour::GreyButtonPressed),
                                       theme->GetColor(ThemeColour::GreyButtonDisabled));
    const wxColour text = theme->GetColor(ThemeColour::DarkText);
    m_closeButton->SetFontColors(text, text, text, text, text);
    m_closeButton->SetFont(theme->GetFont(ThemeFont::ButtonText));
}

void SearchContactDialog::Present()
{
    open_ = true;
    Show();
    WindowStacking::BringToFront(*this);
}

int SearchContactDialog::GetMode() const
{
    // Anything but the second entry, no selection (-1) included, counts as mode 0, which keeps the
    // result a valid index into the two-entry text arrays.
    return m_mode->GetSelection() == 1 ? 1 : SearchModeByName;
}

void SearchContactDialog::Search()
{
    // The old hits go before the text is checked, so a blank or unsent search leaves no buyer from
    // the last one selected.
    selectedJid_.clear();
    hits_.clear();
    ShowMessage(wxString());
    const wxString text = m_searchField->GetValue().Strip(wxString::both);
    if (text.empty())
    {
        // Mode 0 puts the word for buyer before the field name; mode 1 names the order number
        // alone.
        const int mode = GetMode();
        ShowMessage(wxString::FromUTF8("请填写") + (mode == SearchModeByName ? wxString::FromUTF8("买家") : wxString()) +
                    wxString::FromUTF8(SearchModeNames[mode]) + "!");
        return;
    }
    // Without a request builder the search ends here with the message line blank.
    if (!builder_)
        return;
    if (GetMode() == SearchModeByName)
        builder_->QueryBuyerInfoByNickname(text);
    else
        builder_->QueryBuyerInfoByOrderId(text);
}

void SearchContactDialog::OnSearchResult(IMsg* answer)
{
    // A null answer, a result of another type and a failed HTTP status all become an empty list,
    // which ShowResults reports as nobody found.
    auto* result = answer ? dynamic_cast<SearchContactMessageResult*>(answer->GetMsgResult()) : nullptr;
    hits_ = result && result->IsHttpOk() ? result->GetUsers() : std::vector<std::shared_ptr<UserInfo>>();
    ShowResults();
}

void SearchContactDialog::ShowResults()
{
    if (hits_.empty())
    {
        ShowMessage(wxString::FromUTF8(SearchNotFound[GetMode()]));
        return;
    }
    // Buyers with an order first; otherwise the server's order stands.
    std::stable_partition(hits_.begin(), hits_.end(),
                          [](const std::shared_ptr<UserInfo>& hit) { return hit->GetHasOrder(); });
    // The first hit is preselected, so a chat can start without a click on the page. With A (no
    // order), B (order) and C (order), the list is now B, C, A and B is selected.
    selectedJid_ = hits_.front()->GetUserJid();
    shownPage_ = SearchResultPage::Render(templates_, hits_, selectedJid_);
    page_->ShowOwnPage(shownPage_, SearchResultPage::BaseAddress());
    m_message->Hide();
    m_resultsPanel->Show();
    Refit();
}

// An empty text hides nothing: the label keeps its place while the results are hidden.
void SearchContactDialog::ShowMessage(const wxString& text)
{
    m_message->SetLabelText(text);
    m_message->Show();
    m_resultsPanel->Hide();
    Refit();
}

void SearchContactDialog::Refit()
{
    // Hidden windows take no space in a sizer, so Fit shrinks the dialog when the results panel is
    // hidden and grows it when the panel returns.
    m_mainPanel->Layout();
    Fit();
    Layout();
}

void SearchContactDialog::OnPageLoaded(wxWebViewEvent& event)
{
    event.Skip();
    // The script needs the loaded document, so it runs on the load event and not right after
    // ShowOwnPage.
    if (!templates_.script.empty())
        page_->RunOwnPageScript(templates_.script);
}

bool SearchContactDialog::SelectFromAddress(const wxString& address)
{
    const wxString named = SearchResultPage::SelectedJidOf(address);
    selectedJid_.clear();
    // The address may carry the JID percent-encoded, so it is tried as written and then decoded:
    // "a%40b" also matches the hit "a@b". The stored JID comes from the hit itself, and an address
    // that matches no hit leaves the selection empty.
    for (const wxString& candidate : {named, wxURI::Unescape(named)})
    {
        const auto hit = std::find_if(hits_.begin(), hits_.end(), [&](const std::shared_ptr<UserInfo>& user) {
            return user->GetUserJid() == candidate;
        });
        if (hit != hits_.end())
        {
            selectedJid_ = (*hit)->GetUserJid();
            break;
        }
    }
    // The result is true for an unknown address too, so the caller cannot tell from it whether a
    // hit was selected.
    return true;
}

void SearchContactDialog::OnStartChat(wxCommandEvent&)
{
    if (selectedJid_.empty())
    {
        ShowMessage(wxString::FromUTF8("无效的用户，请重新查找用户~"));
        return;
    }
    // The copy keeps the JID fixed for both calls below, even if selectedJid_ changes while they
    // run.
    const wxString jid = selectedJid_;
    // The merchant's current status goes to this buyer directly; with no current user the step is
    // skipped and the chat still opens.
    if (const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser())
        IMClient::Instance()->SendUserStatusDirected(jid, static_cast<UserStatus::Status>(self->GetXmppShow()));
    // The owner is only tested here: the command itself goes out through MainUi. Without an owner
    // the dialog just closes.
    if (owner_)
    {
        UiParam param(CHAT_CMD_OPEN);
        UserPayload{jid}.WriteTo(param);
        MainUi::Instance()->Dispatch(&param);
    }
    // Close raises the close event, so this path also ends in OnCloseRequest, which clears the
    // field and hides the dialog.
    Close();
}

void SearchContactDialog::OnSearchEnter(wxCommandEvent&)
{
    Search();
}

void SearchContactDialog::OnFind(wxCommandEvent&)
{
    Search();
}

void SearchContactDialog::OnCloseButton(wxCommandEvent&)
{
    Close();
}

void SearchContactDialog::OnCloseRequest(wxCloseEvent& event)
{
    // A close that cannot be refused goes on to the default handling. Any other is vetoed and
    // turned into hiding, which keeps the window and its handlers for reuse.
    if (!event.CanVeto())
    {
        event.Skip();
        return;
    }
    event.Veto();
    open_ = false;
    ResetForClose();
    Hide();
}

void SearchContactDialog::ResetForClose()
{
    // ChangeValue sets the text without raising a text event, unlike SetValue. The hits and the
    // selected JID stay until the next search clears them.
    m_searchField->ChangeValue(wxString());
    ShowMessage(wxString());
}

void SearchContactDialog::OnModeSelected(wxCommandEvent&)
{
    // Only the hint changes; text already typed and results already shown stay.
    m_searchField->SetDescriptiveText(wxString::FromUTF8(SearchPrompts[GetMode()]));
}

void SearchContactDialog::OnModeListOpened(wxCommandEvent& event)
{
    event.Skip();
    // The frame panel shows as a thin line around the list, so its colour marks the list as open
    // until OnModeListClosed restores the pale one.
    m_modeFrame->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::SearchFrameOpen));
    m_modeFrame->Refresh();
}

void SearchContactDialog::OnModeListClosed(wxCommandEvent& event)
{
    event.Skip();
    m_modeFrame->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::PaleBackground));
    m_modeFrame->Refresh();
}
