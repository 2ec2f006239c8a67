#pragma once

#include "BorderlessDialog.h"

#include <wx/timer.h>

class RoundedCornerButton;
class VHeightListBox;
class wxBoxSizer;
class wxPanel;
class wxStaticText;

// The layout of the titled message box: a title area with room for a close button, then a
// body with a message, a list of lines (release notes) and a row of at most two buttons,
// between two thin separators. Members are public: callers drive the message, the buttons
// and the two timers directly.
class UserTipTitleDialogGui : public BorderlessDialog
{
public:
    UserTipTitleDialogGui(wxWindow* parent, const wxSize& size);
    ~UserTipTitleDialogGui() override;

    wxBoxSizer* m_titleRow;
    wxBoxSizer* m_captionRow;
    wxPanel* m_outerPanel;
    wxPanel* m_bodyPanel;
    wxPanel* m_topSeparator;
    wxStaticText* m_plainText;
    VHeightListBox* m_list;
    wxPanel* m_bottomSeparator;
    RoundedCornerButton* m_firstButton;
    RoundedCornerButton* m_secondButton;
    wxTimer m_dotTimer;
    wxTimer m_hideTimer;

protected:
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnFirstButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSecondButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTimer(wxTimerEvent& event) { event.Skip(); }

private:
    void BuildLayout();
    wxPanel* AddSeparator(wxBoxSizer* sizer);
    void BindHandlers();
    void UnbindHandlers();
};
