/*
 * Runs the import form on top of the layout class: a chosen file is checked and kept in
 * `filePath_`, and the import button locks the form and dispatches the upload command for the
 * owner module. The outcome comes back through ResetForm, which unlocks the form and forgets the
 * file. The radios are only the display; `teamTarget_` and `override_` are what the upload reads,
 * and SelectTarget and SelectMode keep the two in step. Administrator rights are asked for again
 * at each point that could open the team target.
 */
#include "phrases/PhraseImportDialog.h"

#include <wx/filename.h>
#include <wx/hyperlink.h>
// After the common header, which declares the base.
#include <wx/generic/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "BrowserLauncher.h"
#include "ClientConfig.h"
#include "HistoryLinkAddress.h"
#include "PlatformConfig.h"
#include "RoundedCornerButton.h"
#include "ShapedRadioButton.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/PhraseCommand.h"
#include "bus/PhraseUploadPayload.h"
#include "bus/UiParam.h"
#include "bus/UiUpdateBase.h"
#include "delegates/MainUi.h"
#include "dialogs/DialogLook.h"
#include "dialogs/OptimizeFileDialog.h"
#include "phrases/PhraseSheetAddress.h"

namespace
{
const wxSize ImportFixedSize(600, 250);
constexpr int ImportBodyPixels = 14;
constexpr int ImportTitlePixels = 16;

wxString ImportPickFile(wxWindow* parent)
{
    // The choice is remembered only after OK, so a cancelled picker leaves no trace.
    OptimizeFileDialog picker(parent, wxString::FromUTF8("请选择文件"), wxString(), wxString(), "(*.xls)|*.xls",
                              wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (picker.ShowModal() != wxID_OK)
        return wxString();
    OptimizeFileDialog::RememberChoice(picker.GetPath());
    return picker.GetPath();
}

void ImportRefuse(wxWindow* parent, const wxString& text)
{
    wxMessageBox(text, wxMessageBoxCaptionStr, wxOK, parent);
}

void ImportFontColours(RoundedCornerButton& button, const wxColour& colour)
{
    button.SetFontColors(colour, colour, colour, colour, colour);
    button.Refresh();
}
} // namespace

// The file picker and the refusal message start as the real dialogs and can be replaced through
// SetFilePicker and SetRefusal. The base constructor has already built and bound all controls, so
// they can be used here at once.
PhraseImportDialog::PhraseImportDialog(wxWindow* parent)
    : PhraseImportDialogGui(parent)
    , filePicker_(ImportPickFile)
    , refusal_(ImportRefuse)
{
    SetTitle(wxString::FromUTF8("批量导入快捷短语"));
    // The base layout shows the "导入列表" note and hides the target row; this dialog offers a target,
    // so it swaps the two.
    m_importListNote->Hide();
    for (wxWindow* item : {static_cast<wxWindow*>(m_targetNote), static_cast<wxWindow*>(m_personalRadio),
                           static_cast<wxWindow*>(m_teamRadio)})
        item->Show();
    SelectTarget(false);
    m_teamRadio->Enable(IsAdministrator());
    SelectMode(true);
    m_fileField->SetValue(wxString::FromUTF8("请选择文件"));
    ApplyLook();
}

bool PhraseImportDialog::IsAdministrator()
{
    // With nobody signed in the pointer is empty and the answer is no.
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    return user && user->GetIsAdmin();
}

void PhraseImportDialog::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont body = DialogLook::Font(ImportBodyPixels, false);
    SetBackgroundColour(theme->GetColor(ThemeColour::PanelGrey));
    CreateButtons(true, false);
    SetTitleFont(DialogLook::Font(ImportTitlePixels, true));
    SetTitleColor(theme->GetColor(ThemeColour::PrimaryText));
    SetBorderSize(1);
    // The status line gets the font here but is left out of the grey loop below, so it keeps the
    // red it was built with.
    for (wxWindow* note : {m_templateNote, m_importListNote, m_targetNote, m_limitNote, m_statusText})
        note->SetFont(body);
    for (wxWindow* note : {m_templateNote, m_importListNote, m_targetNote, m_limitNote})
        note->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
    for (ShapedRadioButton* radio : {m_personalRadio, m_teamRadio, m_appendRadio, m_overrideRadio})
    {
        radio->SetFont(body);
        radio->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
        radio->SetBackgroundColour(*wxWHITE);
        radio->SetBitmaps(theme->GetBitmap(ThemeBitmap::RoundChecked), theme->GetBitmap(ThemeBitmap::RoundUnchecked));
    }
    m_fileField->SetFont(body);
    m_fileField->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
    m_fileField->SetHint(wxString::FromUTF8("请选择文件"));
    m_templateLink->SetFont(body);
    const wxColour link = theme->GetColor(ThemeColour::NoticeRed);
    // All three link states share one colour, so the link looks the same after a visit or under
    // the mouse.
    m_templateLink->SetNormalColour(link);
    m_templateLink->SetVisitedColour(link);
    m_templateLink->SetHoverColour(link);
    DialogLook::StyleAffirmativeButton(*m_importButton);
    DialogLook::StyleOtherButton(*m_cancelButton);
    DialogLook::StyleOtherButton(*m_chooseButton);
    // Equal size, minimum and maximum keep the dialog from being resized.
    SetSize(ImportFixedSize);
    SetMinSize(ImportFixedSize);
    SetMaxSize(ImportFixedSize);
    CentreOnScreen();
    Layout();
}

wxString PhraseImportDialog::RefusalOf(wxULongLong size)
{
    // The limit itself still passes: 1048576 bytes are accepted, 1048577 are refused. A file whose
    // size cannot be read is refused here as well, because wxFileName::GetSize then answers
    // wxInvalidSize, which lies above the limit.
    if (size > FileLimit)
        return wxString::FromUTF8("文件大小不能超出1MB!");
    if (size == 0)
        return wxString::FromUTF8("文件内容不能为空!");
    return wxString();
}

wxString PhraseImportDialog::TemplateAddress()
{
    const wxString configured = PlatformConfig::Instance().GetPhraseTemplateAddress();
    // Only a leading "/" marks a path on the file server: "/a.xls" gets the server's address in
    // front, anything else is returned unchanged.
    if (configured.empty() || !configured.StartsWith("/"))
        return configured;
    return ClientConfig::Instance()->GetFileHttpServer().GetFullServer() + configured;
}

void PhraseImportDialog::OnInitDialog(wxInitDialogEvent& event)
{
    // The dialog outlives a logout: the merchant signed in now may have other rights.
    const bool administrator = IsAdministrator();
    // An upload may still be running when the dialog is shown again; the team radio then stays
    // locked with the rest until ResetForm.
    m_teamRadio->Enable(administrator && !IsImporting());
    if (!administrator)
        SelectTarget(false);
    m_fileField->SetHint(wxString::FromUTF8("请选择文件"));
    m_fileField->Enable();
    m_fileField->SetFocus();
    // Skipping lets wxWidgets do its own dialog initialisation afterwards.
    event.Skip();
}

void PhraseImportDialog::OnTemplateLink(wxHyperlinkEvent&)
{
    // An empty answer from HistoryLinkAddress means there is nothing to open.
    const wxString address = HistoryLinkAddress(TemplateAddress());
    if (!address.empty())
        LaunchBrowser(address);
}

// Change the target only through here: the upload reads the flag, the merchant sees the radios,
// and both must say the same.
void PhraseImportDialog::SelectTarget(bool team)
{
    m_personalRadio->SetValue(!team);
    m_teamRadio->SetValue(team);
    teamTarget_ = team;
}

void PhraseImportDialog::SelectMode(bool override)
{
    m_appendRadio->SetValue(!override);
    m_overrideRadio->SetValue(override);
    override_ = override;
}

void PhraseImportDialog::OnPersonalSelected(wxCommandEvent&)
{
    SelectTarget(false);
}

// Without the rights this falls back to the personal target, which also puts the radios back.
void PhraseImportDialog::OnTeamSelected(wxCommandEvent&)
{
    // A disabled radio takes no press, but its event may still be sent by code.
    SelectTarget(IsAdministrator());
}

void PhraseImportDialog::OnAppendSelected(wxCommandEvent&)
{
    SelectMode(false);
}

void PhraseImportDialog::OnOverrideSelected(wxCommandEvent&)
{
    SelectMode(true);
}

void PhraseImportDialog::OnChooseFileClick(wxCommandEvent&)
{
    const wxString path = filePicker_(this);
    // A cancelled picker keeps the file chosen before, and so does a refused one below, since path
    // and label change only after the check.
    if (path.empty())
        return;
    const wxString refusal = RefusalOf(wxFileName::GetSize(path));
    if (!refusal.empty())
    {
        refusal_(this, refusal);
        return;
    }
    filePath_ = path;
    // "C:\\a\\b.xls" is kept as "C:/a/b.xls", while the field shows just "b", without folder and
    // extension.
    filePath_.Replace("\\", "/");
    m_fileField->SetValue(wxFileName(filePath_).GetName());
    // The outcome of the last import no longer applies to the new file.
    m_statusText->SetLabel(wxString());
    m_statusText->Hide();
    Layout();
}

void PhraseImportDialog::OnImportClick(wxCommandEvent&)
{
    // ResetForm clears the path, so each import needs a fresh choice, even of the same file.
    if (filePath_.empty())
    {
        ShowStatus(wxString::FromUTF8("请选择文件"));
        return;
    }
    ImportFontColours(*m_cancelButton, ThemeProvider::Instance()->GetColor(ThemeColour::White));
    // Lock before sending: an answer arriving while the command is still being dispatched would
    // unlock the form through ResetForm, and locking after that would leave it shut.
    EnableForm(false);
    ShowStatus(wxString::FromUTF8("导入中..."));
    SendUpload();
}

void PhraseImportDialog::SendUpload()
{
    // Without an owner nothing can upload: the form stays locked until it is closed.
    if (!owner_)
        return;
    UiParam upload({owner_->GetModuleId(), UI_CMD_PHRASE_UPLOAD});
    // Target and mode travel inside the address, built for the user signed in at this moment; the
    // file path goes beside it.
    PhraseUploadPayload{PhraseSheetAddress::Import(UserManager::Instance()->GetCurrentUser(), teamTarget_, override_),
                        filePath_}
        .WriteTo(upload);
    // The command is a local object: whatever its handler needs after this method returns must
    // have been copied.
    MainUi::Instance()->Dispatch(&upload);
}

// Undoes OnImportClick, whether the import succeeded or failed. Target and mode are not touched
// and stay for the next file.
void PhraseImportDialog::ResetForm(const wxString& message)
{
    ImportFontColours(*m_cancelButton, ThemeProvider::Instance()->GetColor(ThemeColour::SecondaryText));
    EnableForm(true);
    m_fileField->SetValue(wxString::FromUTF8("请选择文件"));
    filePath_.clear();
    ShowStatus(message);
}

// There is no separate flag: the import button is disabled exactly while EnableForm holds the form
// locked.
bool PhraseImportDialog::IsImporting() const
{
    return !m_importButton->IsEnabled();
}

void PhraseImportDialog::EnableForm(bool enable)
{
    // The casts give the braced list one element type, as the controls are of different classes.
    for (wxWindow* input : {static_cast<wxWindow*>(m_importButton), static_cast<wxWindow*>(m_cancelButton),
                            static_cast<wxWindow*>(m_chooseButton), static_cast<wxWindow*>(m_fileField),
                            static_cast<wxWindow*>(m_appendRadio), static_cast<wxWindow*>(m_overrideRadio),
                            static_cast<wxWindow*>(m_personalRadio)})
        input->Enable(enable);
    // Handled apart from the loop, so that unlocking the form does not open the team target to
    // someone without the rights.
    m_teamRadio->Enable(enable && IsAdministrator());
}

void PhraseImportDialog::ShowStatus(const wxString& text)
{
    m_statusText->SetLabel(text);
    m_statusText->Show();
    Layout();
    Refresh();
}

void PhraseImportDialog::OnCancelClick(wxCommandEvent&)
{
    ProcessClose();
}

void PhraseImportDialog::ProcessClose()
{
    ResetForm(wxString());
    // Needed after ResetForm, which shows the status line even for an empty text. Below, EndModal
    // is valid only during a modal run, so a modeless dialog is just hidden.
    m_statusText->Hide();
    // The dialog lives hidden between uses.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
