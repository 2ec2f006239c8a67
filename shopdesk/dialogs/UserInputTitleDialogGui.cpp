/*
 * Lays out a small input box with an optional HTML prompt, an editor, a character counter, an
 * error text and buttons, and leaves the reaction to the buttons to virtual methods. The
 * constructor builds and binds the fixed controls; the web view for the prompt is created by the
 * first SetMessage and reused afterwards. Styling, fitting and placing wait until the box goes
 * from hidden to shown, so a prompt set before that is included in the size. Changes in the editor
 * come back as events that refresh the counter.
 */
#include "dialogs/UserInputTitleDialogGui.h"

#include <algorithm>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "MessageEditCtrl.h"
#include "MessageEditCtrlContentChangedEvent.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "dialogs/HtmlText.h"
#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"
#include "platform/WindowStacking.h"

namespace
{
const wxSize InputDialogSize(456, 255);
constexpr int InputTopStrip = 5;
constexpr int InputInnerBorder = 10;
constexpr int InputBorder = 5;
constexpr int InputSmallPixels = 14;
constexpr int InputTitlePixels = 16;
constexpr int InputTitleAreaHeight = 40;
const wxSize InputEditorMinimum(430, 88);
const wxSize InputButtonMinimum(90, 32);
constexpr ThemeBitmap InputArrowBitmaps[] = {ThemeBitmap::ScrollUpNormal, ThemeBitmap::ScrollUpHover,
                                             ThemeBitmap::ScrollDownNormal, ThemeBitmap::ScrollDownHover};
const char* const InputPromptStart =
    "<!doctype><html><body leftmargin='0' topmargin='0' rightmargin='0' bottommargin='0' "
    "style='background:#ffffff;border-style:none;line-height:16px;font-size:14px;font-color='#666666'' "
    "scroll='no'>";
const char* const InputPromptEnd = "</body></html>";
} // namespace

UserInputTitleDialogGui::UserInputTitleDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, InputDialogSize, wxBORDER_NONE),
      m_promptView(nullptr)
{
    BuildLayout();
    Centre();
    BindHandlers();
}

UserInputTitleDialogGui::~UserInputTitleDialogGui()
{
    UnbindHandlers();
    // The page object works on the prompt view, so it goes before the base class destroys the
    // child windows.
    m_promptPage.reset();
}

void UserInputTitleDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->AddSpacer(InputTopStrip);
    m_outerPanel = new wxPanel(this);
    m_outerPanel->SetBackgroundColour(*wxWHITE);
    // One pixel of the form's background stays visible around the white panel as a frame line.
    mainSizer->Add(m_outerPanel, 1, wxEXPAND | wxALL, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_innerPanel = new wxPanel(m_outerPanel);
    m_innerPanel->SetBackgroundColour(*wxWHITE);
    outer->Add(m_innerPanel, 1, wxEXPAND | wxALL, InputInnerBorder);
    m_outerPanel->SetSizer(outer);

    // Kept as a member because SetMessage later inserts the prompt at its top.
    m_innerSizer = new wxBoxSizer(wxVERTICAL);
    m_editor = new MessageEditCtrl(m_innerPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                                   "MessageEditCtrl");
    m_innerSizer->Add(m_editor, 0, wxALL, InputBorder);
    // The fixed width keeps the right-aligned text in place as its digits change; UpdateCounter
    // replaces this first text before the box is shown.
    m_counter = new wxStaticText(m_innerPanel, wxID_ANY, "0/50", wxDefaultPosition, wxSize(60, -1),
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_innerSizer->Add(m_counter, 0, wxALIGN_RIGHT | wxRIGHT, InputBorder);
    m_innerSizer->AddSpacer(10);
    // Creates m_buttonRow, so it has to come before the row is added.
    BuildButtonRow();
    m_innerSizer->Add(m_buttonRow, 0, wxEXPAND);
    m_innerPanel->SetSizer(m_innerSizer);
    SetSizer(mainSizer);
    Layout();
}

void UserInputTitleDialogGui::BuildButtonRow()
{
    m_buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_buttonRow->AddStretchSpacer(1);
    m_errorText = new wxStaticText(m_innerPanel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(120, -1),
                                   wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_errorText->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::StatusRed));
    m_buttonRow->Add(m_errorText, 0, wxALIGN_CENTRE_VERTICAL | wxALL, InputBorder);
    m_cancelButton = new RoundedCornerButton(m_innerPanel, wxID_ANY, "MyButton", wxDefaultPosition,
                                             InputButtonMinimum, wxBORDER_NONE);
    m_cancelButton->SetMinSize(InputButtonMinimum);
    m_buttonRow->Add(m_cancelButton, 0, wxALL, InputBorder);
    m_okButton = new RoundedCornerButton(m_innerPanel, wxID_ANY, "MyButton", wxDefaultPosition, InputButtonMinimum,
                                         wxBORDER_NONE);
    m_okButton->SetMinSize(InputButtonMinimum);
    m_buttonRow->Add(m_okButton, 0, wxALL, InputBorder);
    m_skipLink = new wxStaticText(m_innerPanel, wxID_ANY, wxString::FromUTF8("暂不升级>>"));
    // Sizers skip hidden windows, so the link takes no width until it is shown; then it shares the
    // free width with the stretch spacer.
    m_skipLink->Hide();
    m_buttonRow->Add(m_skipLink, 1, wxALIGN_BOTTOM | wxALL, InputBorder);
}

// `html` goes in as markup and is not escaped here, so plain text has to be converted by the
// caller.
wxString UserInputTitleDialogGui::PromptPage(const wxString& html)
{
    return InputPromptStart + html + InputPromptEnd;
}

// A line break in the page starts a new line of its own: the text after it is counted apart.
int UserInputTitleDialogGui::PromptHeight(const wxString& html)
{
    // Lets tags be found in either case. Positions found in this copy are used on `html` too,
    // which works because lower-casing goes character by character.
    const wxString lower = html.Lower();
    int lines = 0;
    size_t start = 0;
    for (;;)
    {
        size_t brk = lower.find("<br", start);
        const size_t closing = lower.find("</br", start);
        // npos is the largest size_t, so the minimum is the nearer tag, and npos only when neither
        // is left.
        brk = std::min(brk, closing);
        const wxString segment = html.substr(start, brk == wxString::npos ? wxString::npos : brk - start);
        // Each piece counts at least one line, even an empty one: "a<br><br>b" makes 3. The
        // division rounds down before the 1 is added, so a piece of exactly PromptLineCharacters
        // characters counts as 2 lines.
        lines += static_cast<int>(HtmlShownText(segment).length()) / PromptLineCharacters + 1;
        if (brk == wxString::npos)
            break;
        const size_t end = lower.find('>', brk);
        // A tag that never closes ends the count; what follows it adds no height.
        if (end == wxString::npos)
            break;
        // After a break at the very end the loop runs once more for an empty piece, so "a<br>"
        // counts 2 lines.
        start = end + 1;
    }
    return PromptLinePixels * lines;
}

void UserInputTitleDialogGui::SetMessage(const wxString& html)
{
    if (!m_promptView)
    {
        m_promptView = WebViewLibrary::NewView(m_innerPanel, WebViewLibrary::BlankPage());
        m_promptView->SetBackgroundColour(*wxWHITE);
        m_promptView->EnableContextMenu(false);
        m_innerSizer->Insert(0, m_promptView, 0, wxEXPAND | wxALL, InputBorder);
        m_promptPage = std::make_unique<WebPage>(m_promptView);
    }
    m_promptPage->ShowInline(PromptPage(html));
    // With proportion 0 the sizer gives the view its minimum height, which is an estimate from the
    // text, not a measurement of the page.
    m_promptView->SetMinSize(wxSize(-1, PromptHeight(html)));
    m_promptView->Show();
    m_innerPanel->Layout();
    // Works within the present size only; the form is refitted in PrepareShown.
    Layout();
}

bool UserInputTitleDialogGui::Show(bool show)
{
    // Laid out and placed only once mapped, the box would show first at its first size in the
    // middle of the window behind and then jump: a click aimed at it as it appeared landed on
    // that window. Shown again while shown, it stays where the merchant may have dragged it.
    if (!show || IsShown())
        return BorderlessDialog::Show(show);
    PrepareShown();
    const bool changed = BorderlessDialog::Show(true);
    // Raised only after the base class has shown the window, whose result is kept for the caller.
    WindowStacking::BringToFront(*this);
    return changed;
}

// Runs again each time a hidden box is shown. The order matters: fonts and minimum sizes come
// before Fit, which depends on them, and centring needs the fitted size.
void UserInputTitleDialogGui::PrepareShown()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetBackgroundColour(theme->GetColor(ThemeColour::PanelGrey));
    CreateButtons(true, false);
    SetTitleAreaHeight(InputTitleAreaHeight);
    SetTitleColor(theme->GetColor(ThemeColour::PrimaryText));
    SetTitleFont(DialogLook::Font(InputTitlePixels, true));
    ApplyLook();
    StyleEditor();
    RouteEditorScrolling();
    UpdateCounter();
    Fit();
    CentreOnScreen();
    Layout();
}

void UserInputTitleDialogGui::ApplyLook()
{
    const wxFont small = DialogLook::Font(InputSmallPixels, false);
    m_counter->SetFont(small);
    m_counter->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::SecondaryText));
    m_errorText->SetFont(small);
    DialogLook::StyleAffirmativeButton(*m_okButton);
    DialogLook::StyleOtherButton(*m_cancelButton);
}

void UserInputTitleDialogGui::StyleEditor()
{
    const wxFont small = DialogLook::Font(InputSmallPixels, false);
    ThemeProvider* theme = ThemeProvider::Instance();
    m_editor->SetMargins(5, 5, 5, 10);
    m_editor->SetBackgroundColour(*wxWHITE);
    m_editor->SetFont(small);
    m_editor->SetTextFont(small);
    m_editor->SetBitmapSize(300, 200);
    m_editor->SetLineSpacing(2);
    m_editor->SetTextColor(theme->GetColor(ThemeColour::SecondaryText));
    m_editor->SetMinSize(InputEditorMinimum);
    m_editor->SetFocus();
    SetInitialFocus(m_editor);
    SetDefaultItem(m_okButton);
    SetEscapeButton(m_cancelButton);
    m_editor->SetBorderSize(1);
    m_editor->SetBorderColor(theme->GetColor(ThemeColour::LineGrey));
    m_editor->SetScrollBarMargin(2, 2, 2, 2);
    m_editor->SetMixDisplay(false);
    m_editor->SetHintTextFont(small);
    m_editor->SetHintTextColor(theme->GetColor(ThemeColour::FaintText));
    m_editor->SetVerticalScrollArrowBitmap(theme->GetBitmap(InputArrowBitmaps[0]), theme->GetBitmap(InputArrowBitmaps[1]),
                                           theme->GetBitmap(InputArrowBitmaps[2]), theme->GetBitmap(InputArrowBitmaps[3]));
    m_editor->SetTrackBar(theme->GetColor(ThemeColour::LineGrey), *wxWHITE, 4);
}

// The editor binds no wheel or scroll events of its own: its host hands them over.
void UserInputTitleDialogGui::RouteEditorScrolling()
{
    // PrepareShown can run many times, and Bind adds a further handler on each call; the flag
    // keeps it to one set.
    if (m_editorRouted)
        return;
    m_editorRouted = true;
    m_editor->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { m_editor->ProcessMouseWheel(event); });
    for (wxEventType type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                             wxEVT_SCROLLWIN_PAGEDOWN})
        m_editor->Bind(wxEventTypeTag<wxScrollWinEvent>(type), [this](wxScrollWinEvent& event) { m_editor->ProcessScrollWinLine(event); });
}

// True means refused. Without a message set, empty input is accepted; otherwise zero characters
// bring up the message.
bool UserInputTitleDialogGui::RefuseEmptyInput()
{
    if (m_emptyMessage.empty() || m_editor->GetCharCount() != 0)
        return false;
    m_errorText->SetLabelText(m_emptyMessage);
    return true;
}

void UserInputTitleDialogGui::UpdateCounter()
{
    // 12 characters against a limit of 50 read "12/50".
    m_counter->SetLabelText(wxString::Format("%u/%d", m_editor->GetCharCount(), m_maxChars));
}

void UserInputTitleDialogGui::OnContentChanged(MessageEditCtrlContentChangedEvent& event)
{
    event.Skip();
    UpdateCounter();
}

void UserInputTitleDialogGui::BindHandlers()
{
    m_cancelButton->Bind(wxEVT_BUTTON, &UserInputTitleDialogGui::OnCancelButtonClick, this);
    m_okButton->Bind(wxEVT_BUTTON, &UserInputTitleDialogGui::OnOkButtonClick, this);
    // A static text sends no button event, so releasing the left mouse button over it counts as
    // the click.
    m_skipLink->Bind(wxEVT_LEFT_UP, &UserInputTitleDialogGui::OnSkipLinkUp, this);
    Bind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, &UserInputTitleDialogGui::OnContentChanged, this);
}

// Mirrors BindHandlers pair by pair. The editor's scrolling lambdas are not listed: the editor
// holds them and they go with it.
void UserInputTitleDialogGui::UnbindHandlers()
{
    m_cancelButton->Unbind(wxEVT_BUTTON, &UserInputTitleDialogGui::OnCancelButtonClick, this);
    m_okButton->Unbind(wxEVT_BUTTON, &UserInputTitleDialogGui::OnOkButtonClick, this);
    m_skipLink->Unbind(wxEVT_LEFT_UP, &UserInputTitleDialogGui::OnSkipLinkUp, this);
    Unbind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, &UserInputTitleDialogGui::OnContentChanged, this);
}
