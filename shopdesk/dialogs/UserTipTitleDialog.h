#pragma once

#include <optional>

#include "dialogs/UserTipTitleDialogGui.h"

// The titled message box. Modal (m_modal) it asks a question: wxID_OK for the first button,
// wxID_CANCEL for the second, wxID_CLOSE for the caption's close button. Modeless it is the program's one
// connection notice in the corner of the screen, with the states the Show... calls set: the
// message (or, while reconnecting, the button) repeats its text with a growing run of dots.
class UserTipTitleDialog : public UserTipTitleDialogGui
{
public:
    static constexpr int DotPeriodMs = 1000;
    static constexpr int ReconnectedHideMs = 3000;
    static constexpr int MaxDots = 6;
    static const wxString ReconnectingLabel;

    explicit UserTipTitleDialog(wxWindow* parent);
    ~UserTipTitleDialog() override;

    // The connection notice: modeless, not movable, in the bottom-right corner of the work
    // area, 2 pixels from its edges, unless the tray icon is there.
    static UserTipTitleDialog* CreateReconnectTip(wxWindow* parent);
    // Where the connection notice stands on a work area. It never covers the tray icon, whose
    // menu is the way to log out or quit during an outage: when the icon is in the corner,
    // the notice stands above it, or, without room there, to its left.
    static wxPoint ReconnectTipOrigin(const wxRect& workArea, const std::optional<wxRect>& trayIcon);

    // One row per part of `text` split at `separator`; a separator after a backslash is text.
    void SetListItems(const wxString& text, wxUniChar separator);

    int ShowModal() override;

    // The states of the connection notice, each shown at once.
    void ShowConnectionLost();
    void ShowStillReconnecting();
    void ShowReconnected(bool showTip);
    void ShowReconnectFailed();

    // Tests run the dots and the hide in milliseconds.
    void SetTimerPeriods(int dotMs, int reconnectedHideMs);

    wxString m_status;
    wxString m_dots;
    bool m_modal = true;
    bool m_topMost = true;
    bool m_showCloseButton = false;

protected:
    void ProcessClose() override;
    void OnClose(wxCloseEvent& event) override;
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnFirstButtonClick(wxCommandEvent& event) override;
    void OnSecondButtonClick(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;

private:
    void ApplyLook();
    void PlaceReconnectTip();
    void RouteListScrolling();
    void ShowState(const wxString& title, const wxString& buttonLabel, const wxString& message);
    void StartDots(const wxString& status);
    void StopTimers();
    void StartReconnecting();
    void AdvanceDots();
    void EndWith(int result);

    int m_dotPeriodMs = DotPeriodMs;
    int m_reconnectedHideMs = ReconnectedHideMs;
    bool m_listRouted = false;
};
