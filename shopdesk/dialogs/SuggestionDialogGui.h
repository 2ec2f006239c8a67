#pragma once

#include "BorderlessDialog.h"

class MessageEditCtrl;
class RoundedCornerButton;
class wxPanel;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// The layout of the feedback form: a banner, the suggestion editor, the contact field with
// its underline, and a row with the red error text and the two buttons, on one white panel.
// Members are public so that tests and the form reach the controls directly.
class SuggestionDialogGui : public BorderlessDialog
{
public:
    explicit SuggestionDialogGui(wxWindow* parent);
    ~SuggestionDialogGui() override;

    wxPanel* m_contentPanel;
    wxStaticBitmap* m_banner;
    MessageEditCtrl* m_suggestion;
    wxStaticText* m_contactPrompt;
    wxTextCtrl* m_contact;
    wxPanel* m_underline;
    wxStaticText* m_errorText;
    RoundedCornerButton* m_submitButton;
    RoundedCornerButton* m_cancelButton;

protected:
    virtual void OnMouseEvents(wxMouseEvent& event) { event.Skip(); }
    virtual void OnSubmit(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

private:
    void BuildLayout();
    void BuildButtonRow(wxSizer* column);
    void BindHandlers();
    void UnbindHandlers();
    void ForwardMouse(wxMouseEvent& event) { OnMouseEvents(event); }
};
