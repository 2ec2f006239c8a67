#pragma once

#include "BorderlessDialog.h"

class RoundedCornerButton;
class wxPanel;
class wxStaticText;
class wxWebView;

// The layout of the platform-message preview: a web view over a row with the red error
// text, the back button and the send button, on an inner panel inside a 2-pixel frame.
// The buttons carry a placeholder label until the opener names them.
class KorvexMsgDialogGui : public BorderlessDialog
{
public:
    explicit KorvexMsgDialogGui(wxWindow* parent);
    ~KorvexMsgDialogGui() override;

    wxPanel* m_innerPanel;
    wxWebView* m_preview;
    wxStaticText* m_errorText;
    RoundedCornerButton* m_backButton;
    RoundedCornerButton* m_sendButton;

protected:
    virtual void OnBack(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSend(wxCommandEvent& event) { event.Skip(); }

private:
    void BuildLayout();
    void BindHandlers();
    void UnbindHandlers();
};
