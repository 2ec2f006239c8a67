#pragma once

#include "dialogs/UserProgressDialogGui.h"

// Shown while an update package downloads: a coloured title, one line and a bar that pulses
// on every tick of m_pulseTimer. The download's real progress is not shown and there is no
// button to stop it. The owner shows it without a modal loop and ends it with Destroy.
class UserProgressDialog : public UserProgressDialogGui
{
public:
    // The period the login window runs the pulse at.
    static constexpr int PulsePeriodMs = 10;

    explicit UserProgressDialog(wxWindow* parent);
    ~UserProgressDialog() override;

    // Stops the pulse at once: the window itself goes only at the next idle time.
    bool Destroy() override;

protected:
    void OnTimer(wxTimerEvent& event) override;
};
