#pragma once

#include <wx/timer.h>

#include "BorderlessDialog.h"

class wxPanel;
class wxWebView;

// The small popup both notice tips use: a web view filling a 288 x 106 window that stands in
// the bottom-right corner of the work area, hidden again by a one-shot timer.
class MessageTipDialogGui : public BorderlessDialog
{
public:
    static const wxSize TipSize;

    MessageTipDialogGui();
    ~MessageTipDialogGui() override;

    wxWebView* GetWebView() const { return m_webView; }
    bool IsAutoCloseRunning() const { return m_autoCloseTimer.IsRunning(); }
    // Where the popup stands on a work area: 2 pixels in from its right and bottom edges.
    static wxPoint CornerOf(const wxRect& workArea);

protected:
    // Shows the popup in its corner, raised, and hides it after `milliseconds`.
    void ShowFor(int milliseconds);
    // Stops a running auto-close and hides; nothing when none runs.
    void HideIfAutoClosing();
    void PlaceInCorner();

    virtual void OnCloseRequest(wxCloseEvent& event);
    virtual void OnAutoCloseTimer(wxTimerEvent& event);

    wxPanel* m_panel = nullptr;
    wxWebView* m_webView = nullptr;
    wxTimer m_autoCloseTimer;
};
