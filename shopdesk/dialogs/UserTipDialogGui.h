#pragma once

#include "BorderlessDialog.h"

#include <wx/sizer.h>
#include <wx/timer.h>

class RoundedCornerButton;
class wxBoxSizer;
class wxPanel;
class wxStaticText;
class wxWebView;

// The layout of the message box: a white body holding a one-line message or a page, a thin
// separator and a row of at most two buttons, inside a 2-pixel frame of the dialog's colour.
// Members are public: callers label the buttons and start the hide timer directly.
class UserTipDialogGui : public BorderlessDialog
{
public:
    UserTipDialogGui(wxWindow* parent, const wxSize& size);
    ~UserTipDialogGui() override;

    wxPanel* m_bodyPanel;
    wxStaticText* m_plainText;
    // Made by the first page shown: a box with a plain message starts no web engine.
    wxWebView* m_messageView;
    wxPanel* m_separator;
    wxBoxSizer* m_buttonRow;
    RoundedCornerButton* m_firstButton;
    RoundedCornerButton* m_secondButton;
    wxTimer m_hideTimer;

protected:
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnBodyMouseEvents(wxMouseEvent& event) { event.Skip(); }
    virtual void OnFirstButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSecondButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTimer(wxTimerEvent& event) { event.Skip(); }

    // Creates the web view in its place in the content column.
    void CreateMessageView();
    // The 50-pixel spacer before the first button, shown while that button stands alone so
    // that it keeps the middle of the row.
    wxSizerItem* m_leadSpacer;

private:
    void BuildLayout();
    void BindHandlers();
    void UnbindHandlers();
    void ForwardBodyMouse(wxMouseEvent& event) { OnBodyMouseEvents(event); }

    wxBoxSizer* m_contentColumn;
};
