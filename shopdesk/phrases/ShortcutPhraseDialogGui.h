#pragma once

#include "BorderlessDialog.h"

class CustomComboBox;
class MessageEditCtrl;
class RoundedCornerButton;
class wxBitmapButton;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

// The layout of the phrase editor: the content with its emoji button and counter, the remark
// with its counter, where the phrase goes (target and group) and the two buttons. Members are
// public for the dialog and its tests.
class ShortcutPhraseDialogGui : public BorderlessDialog
{
public:
    explicit ShortcutPhraseDialogGui(wxWindow* parent);
    ~ShortcutPhraseDialogGui() override;

    wxPanel* m_panel;
    MessageEditCtrl* m_contentEditor;
    wxBitmapButton* m_emojiButton;
    wxStaticText* m_contentCounter;
    wxTextCtrl* m_remarkField;
    wxStaticText* m_remarkCounter;
    CustomComboBox* m_targetChoice;
    CustomComboBox* m_groupChoice;
    wxStaticText* m_errorText;
    RoundedCornerButton* m_confirmButton;
    RoundedCornerButton* m_cancelButton;

protected:
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnEmojiButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnEmojiButtonKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnRemarkText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConfirmClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancelClick(wxCommandEvent& event) { event.Skip(); }

    // The look, the size and the place on the screen; run when the dialog is first shown.
    void ApplyLook();

private:
    void BuildLayout();
    wxSizer* BuildContentBlock();
    wxSizer* BuildRemarkBlock();
    wxSizer* BuildPlaceBlock();
    wxSizer* BuildButtonRow();
    CustomComboBox* NewChoice();
    wxStaticText* NewLabel(const char* text);
    void StyleEditor();
    void StyleChoice(CustomComboBox* choice, int itemMarginY);
    void BindHandlers();
    void UnbindHandlers();
};
