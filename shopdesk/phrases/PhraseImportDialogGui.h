#pragma once

#include "BorderlessDialog.h"

class RoundedCornerButton;
class ShapedRadioButton;
class wxGenericHyperlinkCtrl;
class wxHyperlinkEvent;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

// The layout of the phrase import: notes with the template link, where the phrases go
// (personal or team), the chosen file, add or replace, the status line and the two buttons.
// Members are public for the dialog and its tests.
class PhraseImportDialogGui : public BorderlessDialog
{
public:
    explicit PhraseImportDialogGui(wxWindow* parent);
    ~PhraseImportDialogGui() override;

    wxPanel* m_panel;
    wxStaticText* m_templateNote;
    wxGenericHyperlinkCtrl* m_templateLink;
    wxStaticText* m_importListNote;
    wxStaticText* m_targetNote;
    ShapedRadioButton* m_personalRadio;
    ShapedRadioButton* m_teamRadio;
    wxStaticText* m_limitNote;
    wxTextCtrl* m_fileField;
    RoundedCornerButton* m_chooseButton;
    ShapedRadioButton* m_appendRadio;
    ShapedRadioButton* m_overrideRadio;
    wxStaticText* m_statusText;
    RoundedCornerButton* m_cancelButton;
    RoundedCornerButton* m_importButton;

protected:
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnTemplateLink(wxHyperlinkEvent& event);
    virtual void OnPersonalSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTeamSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChooseFileClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAppendSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOverrideSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancelClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImportClick(wxCommandEvent& event) { event.Skip(); }

private:
    void BuildLayout();
    wxSizer* BuildTemplateRow();
    wxSizer* BuildTargetRow();
    wxSizer* BuildFileRow();
    wxSizer* BuildModeRow();
    wxSizer* BuildButtonRow();
    wxStaticText* NewNote(const char* text);
    ShapedRadioButton* NewRadio(const char* label);
    void BindHandlers();
    void UnbindHandlers();
};
