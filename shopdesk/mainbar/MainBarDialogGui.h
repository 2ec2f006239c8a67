#pragma once

#include "BorderlessDialog.h"

class ImageButton;
class wxPanel;
class wxStaticBitmap;

// The main bar's layout: a white panel with the avatar and three image buttons, and an empty
// strip panel shown instead while the bar is slid out of sight. Height fixed at 100.
class MainBarDialogGui : public BorderlessDialog
{
public:
    explicit MainBarDialogGui(wxWindow* parent);

protected:
    virtual void OnChatClick(wxCommandEvent& event) = 0;
    virtual void OnSettingsClick(wxCommandEvent& event) = 0;
    virtual void OnMessageCentreClick(wxCommandEvent& event) = 0;
    virtual void OnCloseWindow(wxCloseEvent& event) = 0;

    wxPanel* m_mainPanel;
    wxStaticBitmap* m_avatar;
    ImageButton* m_chatButton;
    ImageButton* m_settingsButton;
    ImageButton* m_messageCentreButton;
    wxPanel* m_stripPanel;
};
