#pragma once

#include <functional>

#include <wx/longlong.h>

#include "phrases/PhraseImportDialogGui.h"

class UiUpdateBase;

// Loads many shortcut phrases at once from a spreadsheet (.xls, at most 1 MiB) made after the
// downloadable template. It checks the file, builds the import address and asks its owner
// module (UI_CMD_PHRASE_UPLOAD with "uri" and "file_path") to upload it; the owner reports the outcome
// through `ResetForm`. It is hidden, not destroyed, after each use, and keeps the chosen
// target and mode from one use to the next.
class PhraseImportDialog : public PhraseImportDialogGui
{
public:
    static constexpr wxULongLong_t FileLimit = 1048576;

    // Answers the chosen file's path, or an empty text when the merchant cancelled.
    using FilePicker = std::function<wxString(wxWindow* parent)>;
    // Tells the merchant why a file is refused.
    using Refusal = std::function<void(wxWindow* parent, const wxString& text)>;

    explicit PhraseImportDialog(wxWindow* parent);

    // Why a file of that size cannot be imported; empty when it can.
    static wxString RefusalOf(wxULongLong size);
    // The template's address for the browser: "platform.cfg"'s web address as it is, or its
    // path on the file server; empty when none is configured.
    static wxString TemplateAddress();

    // The outcome in the status line; the form is ready for the next file.
    void ResetForm(const wxString& message);
    void SetOwnerModule(UiUpdateBase* owner) { owner_ = owner; }
    // Only an administrator imports into the team's phrases, whatever this says.
    bool IsTeamTarget() const { return teamTarget_; }
    bool IsOverride() const { return override_; }
    const wxString& GetFilePath() const { return filePath_; }
    bool IsImporting() const;

    void SetFilePicker(FilePicker picker) { filePicker_ = std::move(picker); }
    void SetRefusal(Refusal refusal) { refusal_ = std::move(refusal); }

    // The caption's close button, also "取消": an empty outcome, then the modal run ends
    // with wxID_OK.
    void ProcessClose() override;

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnTemplateLink(wxHyperlinkEvent& event) override;
    void OnPersonalSelected(wxCommandEvent& event) override;
    void OnTeamSelected(wxCommandEvent& event) override;
    void OnChooseFileClick(wxCommandEvent& event) override;
    void OnAppendSelected(wxCommandEvent& event) override;
    void OnOverrideSelected(wxCommandEvent& event) override;
    void OnCancelClick(wxCommandEvent& event) override;
    void OnImportClick(wxCommandEvent& event) override;

private:
    void ApplyLook();
    void SelectTarget(bool team);
    void SelectMode(bool override);
    // Locks or unlocks every input of the form.
    void EnableForm(bool enable);
    void ShowStatus(const wxString& text);
    void SendUpload();
    static bool IsAdministrator();

    bool teamTarget_ = false;
    bool override_ = true;
    wxString filePath_;
    UiUpdateBase* owner_ = nullptr;
    FilePicker filePicker_;
    Refusal refusal_;
};
