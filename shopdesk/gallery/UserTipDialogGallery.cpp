// The message box: a plain question with one button, and a page with two.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "dialogs/HtmlText.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"

namespace
{
const wxSize TipShotSize(470, 240);

UserTipDialog* ShowTipBox(UserTipDialog* box)
{
    box->Show();
    box->Move(0, 0);
    return box;
}

wxWindow* BuildPlainTipShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* box = new UserTipDialog(parent);
    box->SetPlainMessage(wxString::FromUTF8("用户名和密码过期，请重新登录！"));
    box->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    return ShowTipBox(box);
}

wxWindow* BuildPageTipShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* box = new UserTipDialog(parent);
    box->SetMessage(wxString::FromUTF8("确定要删除分组“<font color='#e03d3c'>") +
                    ConvertTextToHtml(wxString::FromUTF8("售后 <常用>")) +
                    wxString::FromUTF8("</font>”吗？<br />删除后，组内的短语将一并删除。"));
    box->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    box->SetSecondButtonLabel(wxString::FromUTF8("取消"));
    return ShowTipBox(box);
}

void RaiseTipShot(wxWindow* window)
{
    window->Raise();
}

// The page loads in a process of its own: the shot waits for its text.
void ShowLoadedPage(wxWindow* window)
{
    auto* box = static_cast<UserTipDialog*>(window);
    GalleryLoop::RunUntil([box] {
        wxString text;
        box->GetMessagePage()->RunScript("document.body ? document.body.innerText : ''", &text);
        return !text.empty();
    });
    box->Raise();
}

const GalleryShotRegistration tipBoxPlain({"shopdesk-tipbox", "plain", TipShotSize, BuildPlainTipShot, RaiseTipShot});
// The web engine draws the page itself: the picture comes from the screen.
const GalleryShotRegistration tipBoxPage({"shopdesk-tipbox", "page", TipShotSize, BuildPageTipShot, ShowLoadedPage,
                                          GalleryScreen::GrabOver});
} // namespace
