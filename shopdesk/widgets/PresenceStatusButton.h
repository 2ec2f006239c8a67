#pragma once

#include "ShapedBitmapButton.h"

// The presence to start with or to show: 1 online, 2 busy, 3 away, each with its picture.
class PresenceStatusButton : public ShapedBitmapButton
{
public:
    PresenceStatusButton(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0,
                         const wxString& name = "PresenceStatusButton");

    // 0 and 3 show away, 2 busy, any other value online; nothing when unchanged.
    void SetPresence(int presence);
    int GetPresence() const { return presence_; }

    // Where the button sits in its parent.
    static const wxPoint Position;

private:
    int presence_ = 1;
};
