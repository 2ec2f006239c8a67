/*
 * Creates the controls of the suggestion form, arranges them and connects their events. The
 * constructor builds the layout before binding, since the handlers are attached to the new
 * controls, and the destructor undoes the same bindings. The handlers are virtual methods, so a
 * derived form reacts by overriding them, while the base versions just let the event pass on.
 * Parent windows own the controls, and the windows own their sizers.
 */
#include "dialogs/SuggestionDialogGui.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"

namespace
{
constexpr int SuggestionTopSpace = 5;
constexpr int SuggestionFrame = 3;
constexpr int SuggestionSideMargin = 10;
constexpr int SuggestionBorder = 5;
const wxSize SuggestionEditorMinimum(505, 88);
const wxSize SuggestionButtonMinimum(90, 32);
constexpr int SuggestionErrorWidth = 200;

// Every mouse event a panel or picture gets, so the form can be dragged by its body.
const wxEventType SuggestionMouseTypes[] = {
    wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,    wxEVT_LEFT_DCLICK,   wxEVT_MIDDLE_DOWN,  wxEVT_MIDDLE_UP,
    wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,    wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
    wxEVT_MOUSEWHEEL,  wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
};
} // namespace

SuggestionDialogGui::SuggestionDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)
{
    BuildLayout();
    BindHandlers();
}

SuggestionDialogGui::~SuggestionDialogGui()
{
    // Runs while the child windows still exist: they are destroyed later, in a base class's
    // destructor, and by then none of their events may call into this object.
    UnbindHandlers();
}

void SuggestionDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->AddSpacer(SuggestionTopSpace);
    m_contentPanel = new wxPanel(this);
    m_contentPanel->SetBackgroundColour(*wxWHITE);
    // The panel takes all remaining space, leaving 3 pixels of the form's own background at the
    // sides and bottom and 5 + 3 = 8 at the top.
    mainSizer->Add(m_contentPanel, 1, wxEXPAND | wxALL, SuggestionFrame);

    auto* column = new wxBoxSizer(wxVERTICAL);
    m_banner = new wxStaticBitmap(m_contentPanel, wxID_ANY,
                                  ThemeProvider::Instance()->GetBitmap(ThemeBitmap::SuggestionBanner));
    column->Add(m_banner, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, SuggestionBorder);
    column->AddSpacer(10);
    m_suggestion = new MessageEditCtrl(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxVSCROLL | wxHSCROLL, "MessageEditCtrl");
    // Added with proportion 0, the editor keeps this height. Its width makes the fitted form at
    // least 505 + 2*5 border + 2*10 margin + 2*3 frame = 541 pixels wide.
    m_suggestion->SetMinSize(SuggestionEditorMinimum);
    column->Add(m_suggestion, 0, wxEXPAND | wxALL, SuggestionBorder);
    m_contactPrompt = new wxStaticText(m_contentPanel, wxID_ANY,
                                       wxString::FromUTF8("为了方便我们进一步联系您，请留下您的联系方式："));
    column->Add(m_contactPrompt, 0, wxALL, SuggestionBorder);
    m_contact = new wxTextCtrl(m_contentPanel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    // No bottom border here and no top border on the underline, so that the line touches the
    // field, whose own border is switched off.
    column->Add(m_contact, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, SuggestionBorder);
    m_underline = new wxPanel(m_contentPanel, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    column->Add(m_underline, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, SuggestionBorder);
    column->AddSpacer(20);
    BuildButtonRow(column);
    column->AddSpacer(10);

    auto* margins = new wxBoxSizer(wxHORIZONTAL);
    margins->Add(column, 1, wxEXPAND | wxLEFT | wxRIGHT, SuggestionSideMargin);
    m_contentPanel->SetSizer(margins);
    SetSizer(mainSizer);
}

void SuggestionDialogGui::BuildButtonRow(wxSizer* column)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Takes the free width, which keeps the error text and the buttons at the right edge; a longer
    // error text grows to the left.
    row->AddStretchSpacer(1);
    m_errorText = new wxStaticText(m_contentPanel, wxID_ANY, wxString(), wxDefaultPosition,
                                   wxSize(SuggestionErrorWidth, -1), wxALIGN_RIGHT);
    row->Add(m_errorText, 0, wxALIGN_CENTRE_VERTICAL | wxALL, SuggestionBorder);
    m_submitButton = new RoundedCornerButton(m_contentPanel, wxID_ANY, wxString::FromUTF8("提交"), wxDefaultPosition,
                                             SuggestionButtonMinimum, wxBORDER_NONE);
    m_submitButton->SetMinSize(SuggestionButtonMinimum);
    row->Add(m_submitButton, 0, wxALL, SuggestionBorder);
    m_cancelButton = new RoundedCornerButton(m_contentPanel, wxID_ANY, wxString::FromUTF8("取消"), wxDefaultPosition,
                                             SuggestionButtonMinimum, wxBORDER_NONE);
    m_cancelButton->SetMinSize(SuggestionButtonMinimum);
    row->Add(m_cancelButton, 0, wxALL, SuggestionBorder);
    column->Add(row, 0, wxEXPAND);
}

void SuggestionDialogGui::BindHandlers()
{
    for (wxEventType type : SuggestionMouseTypes)
    {
        // The array holds plain event types; the tag gives back the event class that Bind needs to
        // check the handler.
        m_contentPanel->Bind(wxEventTypeTag<wxMouseEvent>(type), &SuggestionDialogGui::ForwardMouse, this);
        // The banner covers part of the panel and its mouse events do not reach the parent, so it
        // needs a binding of its own.
        m_banner->Bind(wxEventTypeTag<wxMouseEvent>(type), &SuggestionDialogGui::ForwardMouse, this);
    }
    m_submitButton->Bind(wxEVT_BUTTON, &SuggestionDialogGui::OnSubmit, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &SuggestionDialogGui::OnCancel, this);
}

void SuggestionDialogGui::UnbindHandlers()
{
    // Unbind removes only an exact match of type, method and object, so both loops have to use the
    // same list.
    for (wxEventType type : SuggestionMouseTypes)
    {
        m_contentPanel->Unbind(wxEventTypeTag<wxMouseEvent>(type), &SuggestionDialogGui::ForwardMouse, this);
        m_banner->Unbind(wxEventTypeTag<wxMouseEvent>(type), &SuggestionDialogGui::ForwardMouse, this);
    }
    m_submitButton->Unbind(wxEVT_BUTTON, &SuggestionDialogGui::OnSubmit, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &SuggestionDialogGui::OnCancel, this);
}
