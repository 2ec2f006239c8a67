// The notice popups: one pushed notice in the server's tip page, and the local tip counting three.
#include <wx/webview.h>

#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"
#include "gallery/GalleryNoticePlatform.h"
#include "mainbar/MessageLocalTipsDialog.h"
#include "mainbar/MessageTipsDialog.h"

namespace
{
// Long enough that no tip hides before its picture is taken.
constexpr int GalleryTipMilliseconds = 600000;

wxWindow* BuildRemoteTipShot(wxWindow*)
{
    const GalleryArtFolder art;
    GalleryNoticePlatform::Get();
    auto* tip = new MessageTipsDialog(GalleryTipMilliseconds);
    tip->ShowNotice("DD20261214-0381");
    return tip;
}

wxWindow* BuildLocalTipShot(wxWindow*)
{
    const GalleryArtFolder art;
    auto* tip = new MessageLocalTipsDialog(GalleryTipMilliseconds);
    tip->ShowCount("3");
    return tip;
}

// The tips stand in the screen's corner; the picture wants them at the origin.
void BringTipToOrigin(wxWindow* tip)
{
    tip->Move(0, 0);
    tip->Raise();
}

void ShowRemoteTip(wxWindow* window)
{
    auto* tip = static_cast<MessageTipsDialog*>(window);
    GalleryLoop::RunUntil([tip] {
        wxString text;
        return tip->IsShown() && tip->GetPage().RunScript("(document.getElementById('notice') || {}).textContent || ''", &text) &&
               !text.empty();
    });
    BringTipToOrigin(tip);
}

void ShowLocalTip(wxWindow* window)
{
    auto* tip = static_cast<MessageLocalTipsDialog*>(window);
    GalleryLoop::RunUntil([tip] {
        wxString text;
        return tip->GetPage().RunScript("(document.getElementById('count') || {}).textContent || ''", &text) && text == "3";
    });
    BringTipToOrigin(tip);
}

const GalleryShotRegistration remoteTip({"shopdesk-notice-tip", "remote", MessageTipDialogGui::TipSize,
                                         BuildRemoteTipShot, ShowRemoteTip, GalleryScreen::GrabOver});
const GalleryShotRegistration localTip({"shopdesk-notice-tip", "local-3", MessageTipDialogGui::TipSize,
                                        BuildLocalTipShot, ShowLocalTip, GalleryScreen::GrabOver});
} // namespace
