// The update download's progress window with its bar running.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "dialogs/UserProgressDialog.h"
#include "gallery/GalleryLoop.h"

#include <memory>

namespace
{
// Starts the progress dialog's pulse timer directly, lets the bar move for a number of ticks, then
// stops it so the picture shows a bar in motion.
const wxSize ProgressShotSize(363, 106);

wxWindow* BuildProgressShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* dialog = new UserProgressDialog(parent);
    dialog->m_pulseTimer.Start(UserProgressDialog::PulsePeriodMs);
    dialog->Show();
    dialog->Move(0, 0);
    return dialog;
}

// Some pulses in, then held still for the picture.
void HoldPulse(wxWindow* window)
{
    auto* dialog = static_cast<UserProgressDialog*>(window);
    auto ticks = std::make_shared<int>(0);
    // Skip passes the event on to the dialog's own handler, without which the bar would not move.
    // The binding outlives this function, so the counter is shared and not a local.
    dialog->Bind(wxEVT_TIMER, [ticks](wxTimerEvent& event) {
        event.Skip();
        ++*ticks;
    });
    GalleryLoop::RunUntil([ticks] { return *ticks >= 20; });
    dialog->m_pulseTimer.Stop();
    dialog->Raise();
}

const GalleryShotRegistration progressRunning({"shopdesk-progress", "running", ProgressShotSize, BuildProgressShot,
                                               HoldPulse});
} // namespace
