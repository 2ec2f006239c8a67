/*
 * Builds the import form and routes its events to virtual handlers, which skip the event unless a
 * derived dialog overrides them. The controls sit on one white panel, in rows stacked by a
 * vertical sizer, and the `m_` pointers let the derived dialog reach them. The order matters at
 * both ends: the layout must exist before the handlers are bound, and the handlers are unbound
 * while the controls are still alive.
 */
#include "phrases/PhraseImportDialogGui.h"

#include <wx/hyperlink.h>
// After the common header, which declares the base.
#include <wx/generic/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "RoundedCornerButton.h"
#include "ShapedRadioButton.h"
#include "ThemeProvider.h"

namespace
{
// Only the starting size; a derived dialog may set its own limits.
const wxSize ImportDialogSize(600, 250);
const wxSize ImportButtonSize(90, 32);
constexpr int ImportMargin = 10;
} // namespace

// BuildLayout sets every control pointer, and these have no value before it; BindHandlers then
// calls through them.
PhraseImportDialogGui::PhraseImportDialogGui(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, ImportDialogSize, wxBORDER_NONE)
{
    BuildLayout();
    BindHandlers();
}

// The child windows are destroyed later, by the wxWidgets base class, so the control pointers are
// still valid here. The derived part is already gone at this point.
PhraseImportDialogGui::~PhraseImportDialogGui()
{
    UnbindHandlers();
}

// Puts the note on `m_panel`, which must exist by then and deletes it as its parent. The text must
// be UTF-8; otherwise FromUTF8 gives an empty string.
wxStaticText* PhraseImportDialogGui::NewNote(const char* text)
{
    return new wxStaticText(m_panel, wxID_ANY, wxString::FromUTF8(text));
}

// No style marks where a pair of radios begins; the derived dialog sets both radios of a pair
// itself.
ShapedRadioButton* PhraseImportDialogGui::NewRadio(const char* label)
{
    return new ShapedRadioButton(m_panel, wxID_ANY, wxString::FromUTF8(label));
}

void PhraseImportDialogGui::BuildLayout()
{
    // The panel comes first because all row builders use it as the parent of their controls.
    m_panel = new wxPanel(this);
    m_panel->SetBackgroundColour(*wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(ImportMargin);
    // Rows have proportion 0 and keep their own height, while wxEXPAND gives them the full width
    // less both margins: on a panel 600 wide that is 600 - 2 * 10 = 580 pixels.
    column->Add(BuildTemplateRow(), 0, wxEXPAND | wxLEFT | wxRIGHT, ImportMargin);
    // This note and the target row below both say where the phrases go. The note starts visible
    // and the row hidden; hidden controls take no room in a sizer, so a derived dialog can show
    // either one.
    m_importListNote = NewNote("* 通过批量导入设置的短语，将保存至“导入列表”；");
    column->Add(m_importListNote, 0, wxEXPAND | wxLEFT | wxRIGHT, ImportMargin);
    column->Add(BuildTargetRow(), 0, wxEXPAND | wxLEFT | wxRIGHT, ImportMargin);
    m_limitNote = NewNote("* 每次导入不得超过500条短语，文件大小不能超过1M，仅支持.xls文件；");
    column->Add(m_limitNote, 0, wxEXPAND | wxLEFT | wxRIGHT, ImportMargin);
    column->AddSpacer(ImportMargin);
    column->Add(BuildFileRow(), 0, wxEXPAND | wxLEFT | wxRIGHT, ImportMargin);
    column->AddSpacer(5);
    column->Add(BuildModeRow(), 0, wxEXPAND | wxLEFT | wxRIGHT, ImportMargin);
    column->AddSpacer(15);
    column->Add(BuildButtonRow(), 0, wxEXPAND | wxLEFT | wxRIGHT, ImportMargin);
    column->AddSpacer(ImportMargin);
    // The panel now owns the column and, through it, the nested row sizers; none of them may be
    // deleted by hand.
    m_panel->SetSizer(column);
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 with wxEXPAND makes the panel fill the dialog.
    mainSizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(mainSizer);
    Layout();
}

wxSizer* PhraseImportDialogGui::BuildTemplateRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_templateNote = NewNote("* 请严格按照模板填写短语列表，否则会导致导入失败；");
    // The note takes all spare width, which pushes the link to the right edge.
    row->Add(m_templateNote, 1, wxALIGN_CENTRE_VERTICAL);
    const wxString label = wxString::FromUTF8("下载模板");
    // The dialog opens the template itself, through the program's one link rule; the generic
    // link takes the dialog's colours, GTK's own would not.
    m_templateLink = new wxGenericHyperlinkCtrl(m_panel, wxID_ANY, label, label, wxDefaultPosition, wxDefaultSize,
                                         wxHL_ALIGN_LEFT | wxBORDER_NONE);
    row->Add(m_templateLink, 0, wxALIGN_CENTRE_VERTICAL);
    return row;
}

wxSizer* PhraseImportDialogGui::BuildTargetRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_targetNote = NewNote("* 通过批量导入设置的短语，将保存至：");
    row->Add(m_targetNote, 0, wxALIGN_CENTRE_VERTICAL);
    m_personalRadio = NewRadio("个人短语");
    row->Add(m_personalRadio, 0, wxALIGN_CENTRE_VERTICAL);
    row->AddSpacer(30);
    m_teamRadio = NewRadio("团队短语");
    row->Add(m_teamRadio, 0, wxALIGN_CENTRE_VERTICAL);
    // Hidden but created all the same, so binding the handlers and showing the row later need no
    // checks for missing controls.
    for (wxWindow* item : {static_cast<wxWindow*>(m_targetNote), static_cast<wxWindow*>(m_personalRadio),
                           static_cast<wxWindow*>(m_teamRadio)})
        item->Hide();
    return row;
}

wxSizer* PhraseImportDialogGui::BuildFileRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* field = new wxBoxSizer(wxVERTICAL);
    // The field can't be typed in; its text changes only through SetValue from code.
    m_fileField = new wxTextCtrl(m_panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxTE_READONLY | wxBORDER_NONE);
    m_fileField->SetBackgroundColour(*wxWHITE);
    field->Add(m_fileField, 0, wxEXPAND);
    // The field has no border, so a panel one pixel high serves as its underline. Width -1 leaves
    // the width to the sizer, and the equal minimum and maximum heights keep the line at 1.
    auto* line = new wxPanel(m_panel);
    line->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::LineGrey));
    line->SetMinSize(wxSize(-1, 1));
    line->SetMaxSize(wxSize(-1, 1));
    field->Add(line, 0, wxEXPAND);
    row->Add(field, 1, wxALIGN_CENTRE_VERTICAL);
    row->AddSpacer(ImportMargin);
    m_chooseButton = new RoundedCornerButton(m_panel, wxID_ANY, wxString::FromUTF8("选择文件"), wxDefaultPosition,
                                             ImportButtonSize, wxBORDER_NONE);
    // The sizer goes by the minimum size, so this keeps the button at 90 by 32.
    m_chooseButton->SetMinSize(ImportButtonSize);
    row->Add(m_chooseButton, 0, wxALIGN_CENTRE_VERTICAL);
    return row;
}

wxSizer* PhraseImportDialogGui::BuildModeRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_appendRadio = NewRadio("在原有短语上累加");
    row->Add(m_appendRadio, 0, wxALIGN_CENTRE_VERTICAL);
    row->AddSpacer(20);
    // Neither radio is switched on here; the starting mode is up to the derived dialog.
    m_overrideRadio = NewRadio("全部覆盖原有短语");
    row->Add(m_overrideRadio, 0, wxALIGN_CENTRE_VERTICAL);
    return row;
}

wxSizer* PhraseImportDialogGui::BuildButtonRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The stretch spacer takes the free width, so the status text, cancel and import stay together
    // at the right edge.
    row->AddStretchSpacer(1);
    m_statusText = new wxStaticText(m_panel, wxID_ANY, wxString::FromUTF8("导入中,请稍后..."), wxDefaultPosition,
                                    wxDefaultSize, wxALIGN_RIGHT);
    m_statusText->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::StatusRed));
    // Hidden until there is something to report; the derived dialog sets its own text before
    // showing it.
    m_statusText->Hide();
    row->Add(m_statusText, 0, wxALIGN_CENTRE_VERTICAL);
    row->AddSpacer(ImportMargin);
    m_cancelButton = new RoundedCornerButton(m_panel, wxID_ANY, wxString::FromUTF8("取消"), wxDefaultPosition,
                                             ImportButtonSize, wxBORDER_NONE);
    m_cancelButton->SetMinSize(ImportButtonSize);
    row->Add(m_cancelButton, 0, wxALIGN_CENTRE_VERTICAL);
    row->AddSpacer(ImportMargin);
    m_importButton = new RoundedCornerButton(m_panel, wxID_ANY, wxString::FromUTF8("导入"), wxDefaultPosition,
                                             ImportButtonSize, wxBORDER_NONE);
    m_importButton->SetMinSize(ImportButtonSize);
    row->Add(m_importButton, 0, wxALIGN_CENTRE_VERTICAL);
    return row;
}

// When this event is skipped, wxWidgets opens the control's own URL, which here is merely the
// label text. A dialog that opens the real address must therefore override this and not skip. The
// body is here, unlike its siblings', because the header only forward-declares wxHyperlinkEvent.
void PhraseImportDialogGui::OnTemplateLink(wxHyperlinkEvent& event)
{
    event.Skip();
}

void PhraseImportDialogGui::BindHandlers()
{
    // The handlers are virtual, so a pointer to the base method still calls the derived override
    // when the event comes.
    Bind(wxEVT_INIT_DIALOG, &PhraseImportDialogGui::OnInitDialog, this);
    m_templateLink->Bind(wxEVT_HYPERLINK, &PhraseImportDialogGui::OnTemplateLink, this);
    m_personalRadio->Bind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnPersonalSelected, this);
    m_teamRadio->Bind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnTeamSelected, this);
    m_chooseButton->Bind(wxEVT_BUTTON, &PhraseImportDialogGui::OnChooseFileClick, this);
    m_appendRadio->Bind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnAppendSelected, this);
    m_overrideRadio->Bind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnOverrideSelected, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &PhraseImportDialogGui::OnCancelClick, this);
    m_importButton->Bind(wxEVT_BUTTON, &PhraseImportDialogGui::OnImportClick, this);
}

// Keep this a mirror of BindHandlers: Unbind finds a handler only by the same event type, method
// and object, so a new Bind there needs its line here.
void PhraseImportDialogGui::UnbindHandlers()
{
    Unbind(wxEVT_INIT_DIALOG, &PhraseImportDialogGui::OnInitDialog, this);
    m_templateLink->Unbind(wxEVT_HYPERLINK, &PhraseImportDialogGui::OnTemplateLink, this);
    m_personalRadio->Unbind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnPersonalSelected, this);
    m_teamRadio->Unbind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnTeamSelected, this);
    m_chooseButton->Unbind(wxEVT_BUTTON, &PhraseImportDialogGui::OnChooseFileClick, this);
    m_appendRadio->Unbind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnAppendSelected, this);
    m_overrideRadio->Unbind(wxEVT_RADIOBUTTON, &PhraseImportDialogGui::OnOverrideSelected, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &PhraseImportDialogGui::OnCancelClick, this);
    m_importButton->Unbind(wxEVT_BUTTON, &PhraseImportDialogGui::OnImportClick, this);
}
