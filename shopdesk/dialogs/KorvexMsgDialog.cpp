/*
 * Shows a message as an escaped HTML page and posts it over HTTP once the merchant confirms.
 * PrepareFor fills the page and the three request fields, Show lays the dialog out before it maps,
 * and OnSend posts the fields with both buttons off. The reply arrives in OnSendResult, which ends
 * the dialog or turns the buttons on again. EndWith covers modal and modeless use, leaving the
 * outcome as the return code.
 */
#include "dialogs/KorvexMsgDialog.h"

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "PubTools.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "bus/UiModuleId.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/HtmlText.h"
#include "dialogs/WebPage.h"
#include "platform/WindowStacking.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultSendKorvexMsg.h"

namespace
{
const wxSize KorvexPreparedMinimum(560, 340);

} // namespace

KorvexMsgDialog::KorvexMsgDialog(wxWindow* parent) : KorvexMsgDialogGui(parent)
{
    SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::AccentBlue));
    page_ = std::make_unique<WebPage>(m_preview);
}

KorvexMsgDialog::~KorvexMsgDialog()
{
    // Built on m_preview, the page goes while that child window still exists; the base class
    // destroys its children later.
    page_.reset();
}

wxString KorvexMsgDialog::PreviewFragment(const wxString& nickName, const wxString& text)
{
    // The name is escaped before IsolatedName gets it: ConvertTextToHtml strips bidirectional
    // controls and would take out any that were added earlier.
    return wxString::FromUTF8("<p>确认发送以下消息给 ") + "<font color='#ff0000'>" +
           PubTools::IsolatedName(ConvertTextToHtml(nickName)) + "</font>" +
           wxString::FromUTF8(" 吗:<br/><br/><p style='font-size:13px'>") + ConvertTextToHtml(text) + "</p></p>";
}

void KorvexMsgDialog::PrepareFor(const wxString& nickName, const wxString& senderJid, const wxString& accepterJid,
                                 const wxString& text)
{
    SetTitle(wxString::FromUTF8("站内消息预览"));
    SetMinSize(KorvexPreparedMinimum);
    m_backButton->SetLabel(wxString::FromUTF8("上一步"));
    m_backButton->Show();
    m_sendButton->SetLabel(wxString::FromUTF8("确认发送"));
    m_sendButton->Show();
    SetPreviewPage(PreviewFragment(nickName, text));
    SetSenderJid(senderJid);
    SetAccepterJid(accepterJid);
    // Kept as typed, since the escaping is for the page alone: "a<b" stands in the page source as
    // "a&lt;b" but goes into the request parameter as "a<b".
    SetMessage(text);
}

wxString KorvexMsgDialog::PreviewPage(const wxString& background, const wxString& fragment)
{
    // The fragment goes in as markup, so text inside it must be escaped beforehand, as
    // PreviewFragment does.
    return "<!doctype><html><body leftmargin='0' topmargin='0' rightmargin='0' bottommargin='0' style='background:" +
           background + ";border-style:none;line-height:18px;word-wrap:break-word' scroll='no'>"
                        "<font size=3 color='#000000'>" +
           fragment + "</font></body></html>";
}

void KorvexMsgDialog::SetPreviewPage(const wxString& fragment)
{
    m_innerPanel->Layout();
    // The page blends into the panel it sits on, whatever the frame's colour.
    page_->ShowInline(PreviewPage(m_innerPanel->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX), fragment));
    m_preview->Show();
}

bool KorvexMsgDialog::Show(bool show)
{
    // Laid out and placed only once mapped, the preview would show first at its first size in
    // the middle of the chat window and then jump: a click aimed at it as it appeared landed on
    // the chat window. Shown again while shown, it stays where the merchant may have dragged it.
    if (!show || IsShown())
        return KorvexMsgDialogGui::Show(show);
    SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::AccentBlue));
    CreateButtons(true, false);
    StyleButtons();
    // Fit measures the buttons, so it follows the fonts set in StyleButtons, and centring needs
    // the size that Fit settles.
    Fit();
    CentreOnScreen();
    const bool changed = KorvexMsgDialogGui::Show(true);
    WindowStacking::BringToFront(*this);
    return changed;
}

void KorvexMsgDialog::StyleButtons()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont font = theme->GetFont(ThemeFont::ButtonText);
    const wxColour backFill = theme->GetColor(ThemeColour::QuietButtonFill);
    const wxColour backText = theme->GetColor(ThemeColour::SecondaryText);
    m_backButton->SetBorderColor(theme->GetColor(ThemeColour::BorderGrey), theme->GetColor(ThemeColour::BorderGrey));
    const wxColour backDisabled = theme->GetColor(ThemeColour::LightGreyFill);
    m_backButton->SetBackgroundColors(backFill, backFill, backFill, backFill, backDisabled);
    m_backButton->SetFontColors(backText, backText, backText, backText, backText);
    m_backButton->SetFont(font);
    const wxColour sendFill = theme->GetColor(ThemeColour::AccentBlue);
    const wxColour sendPressed = theme->GetColor(ThemeColour::AccentBluePressed);
    const wxColour sendText = theme->GetColor(ThemeColour::White);
    // The fifth fill is the place where the back button takes backDisabled, so the send button
    // keeps its pressed shade while OnSend has it off.
    m_sendButton->SetBackgroundColors(sendFill, sendFill, sendFill, sendPressed, sendPressed);
    m_sendButton->SetFontColors(sendText, sendText, sendText, sendText, sendText);
    m_sendButton->SetFont(font);
}

void KorvexMsgDialog::OnSend(wxCommandEvent&)
{
    // Off until OnSendResult reports a failure, so a second click cannot post the same message
    // twice.
    EnableButtons(false);
    m_errorText->SetLabelText(wxString());
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* message = http.CreateHttpMessage(nullptr, MSG_SEND_KORVEX_MSG);
    message->SetAddress("im/msg/addKorvexMsg");
    message->AddParam("senderjid", senderJid_, true);
    message->AddParam("accepterjid", accepterJid_, true);
    message->AddParam("message", message_, true);
    message->SetMsgResult(new HttpResultSendKorvexMsg());
    // The chat window takes the reply and passes it to the conversation panel of the buyer.
    message->SetUiId(UI_CHAT_WINDOW);
    http.PostHttpMessage(message);
}

void KorvexMsgDialog::OnSendResult(IMsgResult* result)
{
    // The cast gives null for a null result and for a parser of another type, so both take the
    // failure path below.
    auto* sent = dynamic_cast<HttpResultSendKorvexMsg*>(result);
    if (sent && sent->IsHttpOk())
    {
        EndWith(wxID_OK);
        return;
    }
    // A reply without a parser is a failure too: the buttons must not stay off.
    m_errorText->SetLabelText(wxString::FromUTF8("发送失败，请检查网络并重试！"));
    EnableButtons(true);
    // The error label has just gone from empty to a full sentence and needs room.
    Layout();
}

void KorvexMsgDialog::OnBack(wxCommandEvent&)
{
    EndWith(BackResult);
}

void KorvexMsgDialog::ProcessClose()
{
    Close();
    LayoutParent();
}

void KorvexMsgDialog::EnableButtons(bool enable)
{
    m_sendButton->Enable(enable);
    m_backButton->Enable(enable);
}

void KorvexMsgDialog::EndWith(int result)
{
    // EndModal is valid only inside ShowModal. A modeless dialog is hidden instead, with its
    // return code set first so that whoever reacts to the hiding can already read it.
    if (IsModal())
        EndModal(result);
    else
    {
        SetReturnCode(result);
        Hide();
    }
    LayoutParent();
}

void KorvexMsgDialog::LayoutParent()
{
    if (wxWindow* parent = GetParent())
        parent->Layout();
}
