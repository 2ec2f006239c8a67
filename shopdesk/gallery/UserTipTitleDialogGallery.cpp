// The titled box: the update question with its release notes, and the four states of the
// connection notice.
#include <wx/timer.h>

#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "dialogs/DialogLook.h"
#include "dialogs/UserTipTitleDialog.h"
#include "gallery/GalleryLoop.h"

namespace
{
// The shot size is also the box's own size: BuildUpdatePromptShot passes this constant to SetSize.
const wxSize UpdateShotSize(470, 240);
const wxSize ReconnectShotSize(360, 200);

// Sets the box up through its public members, then shows it and moves it to the corner where the
// picture is taken.
wxWindow* BuildUpdatePromptShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* box = new UserTipTitleDialog(parent);
    box->SetSize(UpdateShotSize);
    box->m_topMost = false;
    box->m_showCloseButton = true;
    box->SetTitle(wxString::FromUTF8("版本需要升级，请更新使用~"));
    box->SetTitleColor(ThemeProvider::Instance()->GetColor(ThemeColour::PrimaryText));
    box->SetTitleFont(DialogLook::Font(16, true));
    box->m_firstButton->Show();
    box->m_firstButton->SetLabelText(wxString::FromUTF8("下载并更新"));
    box->m_secondButton->Show();
    box->m_secondButton->SetLabelText(wxString::FromUTF8("暂不更新"));
    // Split at '\n', this text gives four items: the heading and the three numbered notes.
    box->SetListItems(wxString::FromUTF8("本次优化：\n1. 快捷短语支持按分组导入导出\n"
                                         "2. 断线后自动重连，并提示重连进度\n3. 修复了部分图片消息无法显示的问题"),
                      '\n');
    box->Show();
    box->Move(0, 0);
    return box;
}

// The connection notice as the application keeps it, at the gallery's corner.
UserTipTitleDialog* MakeReconnectShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    UserTipTitleDialog* tip = UserTipTitleDialog::CreateReconnectTip(parent);
    // Set before the caller asks for a state, so that the state starts with these periods and not
    // with the defaults.
    tip->SetTimerPeriods(5, 60000);
    return tip;
}

// Leaves the dot animation running; HoldAtThreeDots, registered with this builder, stops it.
wxWindow* BuildLostShot(wxWindow* parent)
{
    UserTipTitleDialog* tip = MakeReconnectShot(parent);
    tip->ShowConnectionLost();
    tip->Move(0, 0);
    return tip;
}

wxWindow* BuildReconnectingShot(wxWindow* parent)
{
    UserTipTitleDialog* tip = MakeReconnectShot(parent);
    tip->ShowStillReconnecting();
    tip->Move(0, 0);
    return tip;
}

wxWindow* BuildReconnectedShot(wxWindow* parent)
{
    UserTipTitleDialog* tip = MakeReconnectShot(parent);
    tip->ShowReconnected(true);
    // ShowReconnected comes first, then the stop: a hide timer left running could take the notice
    // away before its picture.
    tip->m_hideTimer.Stop();
    tip->Move(0, 0);
    return tip;
}

wxWindow* BuildFailedShot(wxWindow* parent)
{
    UserTipTitleDialog* tip = MakeReconnectShot(parent);
    tip->ShowReconnectFailed();
    tip->Move(0, 0);
    return tip;
}

void RaiseTitledShot(wxWindow* window)
{
    window->Raise();
}

// Three dots into the animation, then held still for the picture.
void HoldAtThreeDots(wxWindow* window)
{
    // The cast holds because only the lost and reconnecting shots are registered with this
    // function, and both builders return a UserTipTitleDialog.
    auto* tip = static_cast<UserTipTitleDialog*>(window);
    // The timer has to run during this wait, since the dots grow with it; stopping it earlier
    // would leave the condition unmet.
    GalleryLoop::RunUntil([tip] { return tip->m_dots.length() == 3; });
    tip->m_dotTimer.Stop();
    tip->Raise();
}

// Constructed during static initialisation, so a shot needs no call elsewhere to be registered.
const GalleryShotRegistration titledUpdate({"shopdesk-titledbox", "releasenotes", UpdateShotSize,
                                            BuildUpdatePromptShot, RaiseTitledShot});
const GalleryShotRegistration reconnectLost({"shopdesk-reconnect", "lost", ReconnectShotSize, BuildLostShot,
                                             HoldAtThreeDots});
const GalleryShotRegistration reconnectRunning({"shopdesk-reconnect", "reconnecting", ReconnectShotSize,
                                                BuildReconnectingShot, HoldAtThreeDots});
// This state and the failed one are only raised: neither waits for dots.
const GalleryShotRegistration reconnectDone({"shopdesk-reconnect", "reconnected", ReconnectShotSize,
                                             BuildReconnectedShot, RaiseTitledShot});
const GalleryShotRegistration reconnectFailed({"shopdesk-reconnect", "failed", ReconnectShotSize, BuildFailedShot,
                                               RaiseTitledShot});
} // namespace
