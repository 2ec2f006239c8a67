#pragma once

#include "BorderlessDialog.h"

#include <wx/timer.h>

class wxGauge;
class wxPanel;
class wxStaticText;

// The layout of the download progress window: a line of text and a bar on a white panel.
class UserProgressDialogGui : public BorderlessDialog
{
public:
    UserProgressDialogGui(wxWindow* parent, const wxSize& size);
    ~UserProgressDialogGui() override;

    wxPanel* m_panel;
    wxStaticText* m_progressText;
    wxGauge* m_gauge;
    // The owner starts it repeating; each tick pulses the bar.
    wxTimer m_pulseTimer;

protected:
    virtual void OnTimer(wxTimerEvent& event) { event.Skip(); }

private:
    void BuildLayout();
};
