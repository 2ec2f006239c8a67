/*
 * Builds the editor's widgets, styles them and routes their events to virtual handlers that the
 * derived dialog overrides. The constructor creates the layout first and binds afterwards, since
 * binding uses the created controls. Styling is separate: ApplyLook is left to the derived class,
 * which calls it when the dialog is first initialised, and it relies on everything BuildLayout has
 * made. The m_ pointers are shared by all these steps, and the controls behind them belong to
 * their parent windows.
 */
#include "phrases/ShortcutPhraseDialogGui.h"

#include <wx/bmpbuttn.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CustomComboBox.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "platform/WindowStacking.h"

namespace
{
// Just the starting size; ApplyLook later pins the dialog to EditorDialogFixed.
const wxSize EditorDialogSize(600, -1);
const wxSize EditorDialogFixed(470, 380);
const wxSize EditorContentMinimum(430, 88);
const wxSize EditorButtonMinimum(90, 32);
constexpr int EditorSmallPixels = 14;
constexpr int EditorTitlePixels = 16;
constexpr int EditorTitleAreaHeight = 40;
constexpr int EditorBorder = 5;
constexpr int EditorChoiceWidth = 135;
// ApplyLook picks these by index: 0 normal, 1 hover, 2 pressed, 3 disabled. Reordering them
// changes which state shows which picture.
constexpr ThemeBitmap EditorEmojiBitmaps[] = {ThemeBitmap::EmojiNormal, ThemeBitmap::EmojiHover,
                                              ThemeBitmap::EmojiPressed, ThemeBitmap::EmojiDisabled};
// The order is that of the arguments of SetVerticalScrollArrowBitmap: up and up-hover, then down
// and down-hover.
constexpr ThemeBitmap EditorArrowBitmaps[] = {ThemeBitmap::ScrollUpNormal, ThemeBitmap::ScrollUpHover,
                                              ThemeBitmap::ScrollDownNormal, ThemeBitmap::ScrollDownHover};
// Pressed comes before hover here, unlike in the emoji list, because StyleChoice passes the
// entries on in this order.
constexpr ThemeBitmap EditorChoiceBitmaps[] = {ThemeBitmap::ComboButtonNormal, ThemeBitmap::ComboButtonPressed,
                                               ThemeBitmap::ComboButtonHover};

// A one-pixel line under an input, as the form's fields have.
wxPanel* EditorUnderline(wxWindow* parent)
{
    auto* line = new wxPanel(parent);
    line->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::LineGrey));
    // Equal minimum and maximum heights keep the line at one pixel, while -1 leaves its width to
    // the sizer.
    line->SetMinSize(wxSize(-1, 1));
    line->SetMaxSize(wxSize(-1, 1));
    return line;
}
} // namespace

ShortcutPhraseDialogGui::ShortcutPhraseDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, EditorDialogSize, wxBORDER_NONE)
{
    BuildLayout();
    BindHandlers();
}

// Runs before the base class destroys the child windows, so the control pointers are still valid.
// Once unbound, late events, such as a focus loss during that destruction, no longer reach
// handlers of an object that is partly gone.
ShortcutPhraseDialogGui::~ShortcutPhraseDialogGui()
{
    UnbindHandlers();
}

// The literals are UTF-8, so they are converted explicitly instead of through the current locale.
// The label becomes a child of m_panel, where ApplyLook finds it by type.
wxStaticText* ShortcutPhraseDialogGui::NewLabel(const char* text)
{
    return new wxStaticText(m_panel, wxID_ANY, wxString::FromUTF8(text));
}

// Read-only, so the user can pick an entry but not type one; the dialog depends on this to map a
// choice back to its key.
CustomComboBox* ShortcutPhraseDialogGui::NewChoice()
{
    auto* choice = new CustomComboBox(m_panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(EditorChoiceWidth, -1),
                                      wxArrayString(), wxCB_READONLY | wxBORDER_NONE);
    choice->SetMinSize(wxSize(EditorChoiceWidth, -1));
    return choice;
}

void ShortcutPhraseDialogGui::BuildLayout()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->AddSpacer(EditorBorder);
    // The panel has to exist before the blocks below are built, because they create their controls
    // as its children. The order of the blocks also sets the tab order: editor, emoji button,
    // remark, target, group, confirm, cancel.
    m_panel = new wxPanel(this);
    m_panel->SetBackgroundColour(*wxWHITE);
    mainSizer->Add(m_panel, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The content block alone has a stretch proportion, so it takes whatever height the fixed rows
    // leave.
    column->Add(BuildContentBlock(), 1, wxEXPAND | wxALL, EditorBorder);
    column->AddSpacer(10);
    column->Add(BuildRemarkBlock(), 0, wxEXPAND | wxLEFT | wxRIGHT, EditorBorder);
    column->AddSpacer(14);
    column->Add(BuildPlaceBlock(), 0, wxEXPAND | wxLEFT | wxRIGHT, EditorBorder);
    column->AddSpacer(14);
    column->Add(BuildButtonRow(), 0, wxEXPAND | wxALL, EditorBorder);
    // The panel owns the column, and the column owns the block sizers added to it, so none of them
    // is deleted by hand.
    m_panel->SetSizer(column);
    SetSizer(mainSizer);
    Layout();
}

wxSizer* ShortcutPhraseDialogGui::BuildContentBlock()
{
    auto* block = new wxBoxSizer(wxVERTICAL);
    block->Add(NewLabel("编辑内容："), 0, wxBOTTOM, EditorBorder);
    m_contentEditor = new MessageEditCtrl(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                                          "MessageEditCtrl");
    block->Add(m_contentEditor, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Starts without a picture; ApplyLook supplies the bitmap for each state.
    m_emojiButton = new wxBitmapButton(m_panel, wxID_ANY, wxBitmap(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_emojiButton->SetToolTip(wxString::FromUTF8("表情"));
    row->Add(m_emojiButton, 0, wxALIGN_CENTRE_VERTICAL);
    row->AddStretchSpacer(1);
    // The fixed width and wxST_NO_AUTORESIZE keep the row from shifting as the number grows, with
    // the text held to the right edge. The initial "0/500" stands until the first counter update
    // and has to agree with ContentLimit.
    m_contentCounter = new wxStaticText(m_panel, wxID_ANY, "0/500", wxDefaultPosition, wxSize(200, -1),
                                        wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    row->Add(m_contentCounter, 0, wxALIGN_CENTRE_VERTICAL);
    block->Add(row, 0, wxEXPAND | wxTOP, EditorBorder);
    return block;
}

wxSizer* ShortcutPhraseDialogGui::BuildRemarkBlock()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(NewLabel("短语备注："), 0, wxALIGN_CENTRE_VERTICAL);
    auto* field = new wxBoxSizer(wxVERTICAL);
    m_remarkField = new wxTextCtrl(m_panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    field->Add(m_remarkField, 0, wxEXPAND);
    field->Add(EditorUnderline(m_panel), 0, wxEXPAND);
    row->Add(field, 1, wxALIGN_CENTRE_VERTICAL);
    // As with the content counter, "0/200" has to agree with RemarkLimit, since it is shown until
    // the remark first changes.
    m_remarkCounter = new wxStaticText(m_panel, wxID_ANY, "0/200", wxDefaultPosition, wxSize(50, -1),
                                       wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    row->Add(m_remarkCounter, 0, wxALIGN_CENTRE_VERTICAL);
    return row;
}

wxSizer* ShortcutPhraseDialogGui::BuildPlaceBlock()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(NewLabel("发 布 到 ："), 0, wxALIGN_CENTRE_VERTICAL);
    m_targetChoice = NewChoice();
    // The choice and its line are stacked in a sizer of their own, so that the line takes the
    // width of the choice and not of the whole row.
    auto* target = new wxBoxSizer(wxVERTICAL);
    target->Add(m_targetChoice, 0, wxEXPAND);
    target->Add(EditorUnderline(m_panel), 0, wxEXPAND);
    row->Add(target, 0, wxALIGN_CENTRE_VERTICAL);
    row->AddStretchSpacer(1);
    row->Add(NewLabel("选择分组："), 0, wxALIGN_CENTRE_VERTICAL);
    m_groupChoice = NewChoice();
    auto* group = new wxBoxSizer(wxVERTICAL);
    group->Add(m_groupChoice, 0, wxEXPAND);
    group->Add(EditorUnderline(m_panel), 0, wxEXPAND);
    row->Add(group, 0, wxALIGN_CENTRE_VERTICAL);
    return row;
}

wxSizer* ShortcutPhraseDialogGui::BuildButtonRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer(1);
    // Empty until confirming fails. Its 200 pixels are reserved from the start, so showing the
    // message does not move the buttons.
    m_errorText = new wxStaticText(m_panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1),
                                   wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    // The colour is set here and not in ApplyLook, whose label loop leaves this control out.
    m_errorText->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::StatusRed));
    row->Add(m_errorText, 0, wxALIGN_CENTRE_VERTICAL | wxALL, EditorBorder);
    m_confirmButton = new RoundedCornerButton(m_panel, wxID_ANY, wxString::FromUTF8("确认"), wxDefaultPosition,
                                              EditorButtonMinimum, wxBORDER_NONE);
    m_confirmButton->SetMinSize(EditorButtonMinimum);
    row->Add(m_confirmButton, 0, wxALL, EditorBorder);
    m_cancelButton = new RoundedCornerButton(m_panel, wxID_ANY, wxString::FromUTF8("取消"), wxDefaultPosition,
                                             EditorButtonMinimum, wxBORDER_NONE);
    m_cancelButton->SetMinSize(EditorButtonMinimum);
    row->Add(m_cancelButton, 0, wxALL, EditorBorder);
    return row;
}

void ShortcutPhraseDialogGui::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont small = DialogLook::Font(EditorSmallPixels, false);
    SetBackgroundColour(theme->GetColor(ThemeColour::PanelGrey));
    CreateButtons(true, false);
    SetTitleAreaHeight(EditorTitleAreaHeight);
    SetTitleFont(DialogLook::Font(EditorTitlePixels, true));
    SetTitleColor(theme->GetColor(ThemeColour::PrimaryText));
    // Sizers are not windows, so labels and counters are direct children of the panel however
    // deeply their sizers are nested, and one pass reaches them all. The error text is excluded
    // because the loop would replace its red; it gets just the font afterwards.
    for (wxWindow* child : m_panel->GetChildren())
    {
        if (auto* label = wxDynamicCast(child, wxStaticText); label && label != m_errorText)
        {
            label->SetFont(small);
            label->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
        }
    }
    m_errorText->SetFont(small);
    m_remarkField->SetFont(small);
    m_remarkField->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
    m_remarkField->SetHint(wxString::FromUTF8("可备注短语使用场景哦~"));
    m_emojiButton->SetBackgroundColour(*wxWHITE);
    m_emojiButton->SetBitmap(theme->GetBitmapBundle(EditorEmojiBitmaps[0]));
    m_emojiButton->SetBitmapCurrent(theme->GetBitmapBundle(EditorEmojiBitmaps[1]));
    // Focus shows the normal picture, so the button does not look different merely because it was
    // clicked or tabbed to.
    m_emojiButton->SetBitmapFocus(theme->GetBitmapBundle(EditorEmojiBitmaps[0]));
    m_emojiButton->SetBitmapPressed(theme->GetBitmapBundle(EditorEmojiBitmaps[2]));
    m_emojiButton->SetBitmapDisabled(theme->GetBitmapBundle(EditorEmojiBitmaps[3]));
    m_emojiButton->SetMaxSize(wxSize(30, 30));
    StyleEditor();
    // The two lists differ only in the vertical margin of their popup items: 4 for targets, 6 for
    // groups.
    StyleChoice(m_targetChoice, 4);
    StyleChoice(m_groupChoice, 6);
    DialogLook::StyleAffirmativeButton(*m_confirmButton);
    DialogLook::StyleOtherButton(*m_cancelButton);
    // With equal minimum and maximum the dialog cannot be resized, and Fit ends at 470 by 380
    // whatever the content would like. Fonts and control sizes are set before this point so that
    // the layout accounts for them, and centring comes after Fit because it depends on the final
    // size.
    SetMinSize(EditorDialogFixed);
    SetMaxSize(EditorDialogFixed);
    Fit();
    CentreOnScreen();
    WindowStacking::BringToFront(*this);
    Layout();
}

void ShortcutPhraseDialogGui::StyleEditor()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont small = DialogLook::Font(EditorSmallPixels, false);
    m_contentEditor->SetMargins(5, 5, 5, 10);
    m_contentEditor->SetBackgroundColour(*wxWHITE);
    m_contentEditor->SetFont(small);
    m_contentEditor->SetTextFont(small);
    m_contentEditor->SetTextColor(theme->GetColor(ThemeColour::SecondaryText));
    m_contentEditor->SetLineSpacing(2);
    m_contentEditor->SetBitmapSize(300, 200);
    // With the 5 pixel border on both sides, the minimum width of 430 needs 440, which fits into
    // the dialog's 470.
    m_contentEditor->SetMinSize(EditorContentMinimum);
    m_contentEditor->SetBorderSize(1);
    m_contentEditor->SetBorderColor(theme->GetColor(ThemeColour::LineGrey));
    m_contentEditor->SetScrollBarMargin(2, 2, 2, 2);
    m_contentEditor->SetVerticalScrollArrowBitmap(
        theme->GetBitmap(EditorArrowBitmaps[0]), theme->GetBitmap(EditorArrowBitmaps[1]),
        theme->GetBitmap(EditorArrowBitmaps[2]), theme->GetBitmap(EditorArrowBitmaps[3]));
    m_contentEditor->SetTrackBar(theme->GetColor(ThemeColour::LineGrey), *wxWHITE, 4);
    m_contentEditor->SetMixDisplay(false);
    m_contentEditor->SetHintTextFont(small);
    m_contentEditor->SetHintTextColor(theme->GetColor(ThemeColour::FaintText));
    // Focus starts in the editor, so the user can type at once. Enter then goes to the confirm
    // button when the focused control does not take the key itself.
    m_contentEditor->SetFocus();
    SetDefaultItem(m_confirmButton);
    SetEscapeButton(m_cancelButton);
}

// Shared by both choices so that they look alike; the fourth bitmap is deliberately passed as
// null, as EditorChoiceBitmaps holds three states.
void ShortcutPhraseDialogGui::StyleChoice(CustomComboBox* choice, int itemMarginY)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    choice->EnableCustomButton(true);
    choice->SetButtonBitmaps(theme->GetBitmap(EditorChoiceBitmaps[0]), theme->GetBitmap(EditorChoiceBitmaps[1]),
                             theme->GetBitmap(EditorChoiceBitmaps[2]), wxNullBitmap);
    choice->SetPopupMargins(2, 2);
    choice->SetPopupItemMargins(0, itemMarginY);
    choice->SetPopupCtrlBorderSize(1);
    choice->SetFont(DialogLook::Font(EditorSmallPixels, false));
    choice->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
}

// The handlers are virtual, so naming the base class methods still runs the derived overrides.
// Emoji selection, content changes and target selection are not bound here but in the derived
// constructor.
void ShortcutPhraseDialogGui::BindHandlers()
{
    Bind(wxEVT_INIT_DIALOG, &ShortcutPhraseDialogGui::OnInitDialog, this);
    m_emojiButton->Bind(wxEVT_BUTTON, &ShortcutPhraseDialogGui::OnEmojiButtonClick, this);
    m_emojiButton->Bind(wxEVT_KILL_FOCUS, &ShortcutPhraseDialogGui::OnEmojiButtonKillFocus, this);
    // The field was created before this binding, so its initial empty value triggers no handler.
    m_remarkField->Bind(wxEVT_TEXT, &ShortcutPhraseDialogGui::OnRemarkText, this);
    m_confirmButton->Bind(wxEVT_BUTTON, &ShortcutPhraseDialogGui::OnConfirmClick, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &ShortcutPhraseDialogGui::OnCancelClick, this);
}

// Mirrors BindHandlers entry by entry. Unbind removes a binding only if event type, method and
// object all match, so a handler added or changed there has to be added or changed here too.
void ShortcutPhraseDialogGui::UnbindHandlers()
{
    Unbind(wxEVT_INIT_DIALOG, &ShortcutPhraseDialogGui::OnInitDialog, this);
    m_emojiButton->Unbind(wxEVT_BUTTON, &ShortcutPhraseDialogGui::OnEmojiButtonClick, this);
    m_emojiButton->Unbind(wxEVT_KILL_FOCUS, &ShortcutPhraseDialogGui::OnEmojiButtonKillFocus, this);
    m_remarkField->Unbind(wxEVT_TEXT, &ShortcutPhraseDialogGui::OnRemarkText, this);
    m_confirmButton->Unbind(wxEVT_BUTTON, &ShortcutPhraseDialogGui::OnConfirmClick, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &ShortcutPhraseDialogGui::OnCancelClick, this);
}
