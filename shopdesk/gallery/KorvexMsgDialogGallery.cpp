// The preview of a platform message before it is sent.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "dialogs/KorvexMsgDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"

namespace
{
// Both steps below and the registration use this one size, so the window and the picture stay in
// agreement.
const wxSize KorvexShotSize(560, 340);

wxWindow* BuildKorvexPreviewShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* dialog = new KorvexMsgDialog(parent);
    // The text holds a line break, angle brackets and an ampersand: put into the page unescaped,
    // "<包邮>" would be read as a tag and vanish.
    dialog->PrepareFor(wxString::FromUTF8("小明爱逛街"), "demo@im.korvex.test", "xiaoming@im.korvex.test",
                       wxString::FromUTF8("亲，您的订单已发货，顺丰单号 SF1234567890。\n满 99 元可享 <包邮> & 赠品哦~"));
    dialog->Show();
    dialog->InitDialog();
    dialog->SetSize(KorvexShotSize);
    dialog->Move(0, 0);
    return dialog;
}

void ShowKorvexPreview(wxWindow* window)
{
    auto* dialog = static_cast<KorvexMsgDialog*>(window);
    dialog->SetSize(KorvexShotSize);
    dialog->Move(0, 0);
    // Waits for a word from the message's last line. Until the page has a body the script gives an
    // empty string, so the condition stays false.
    GalleryLoop::RunUntil([dialog] {
        wxString text;
        dialog->GetPreviewPage()->RunScript("document.body ? document.body.innerText : ''", &text);
        return text.Contains(wxString::FromUTF8("赠品"));
    });
    dialog->Raise();
}

const GalleryShotRegistration korvexPreview({"shopdesk-korvexmsg", "preview", KorvexShotSize, BuildKorvexPreviewShot,
                                             ShowKorvexPreview, GalleryScreen::GrabOver});
} // namespace
