// The input dialog as the chat window asks for a transfer: prompt, editor, counter.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "dialogs/UserInputTitleDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"

#include <wx/stattext.h>
#include <wx/webview.h>

namespace
{
const wxSize InputShotSize(456, 255);

wxWindow* BuildTransferQuestionShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* dialog = new UserInputTitleDialog(parent);
    dialog->SetTitle(wxString::FromUTF8("发起转接"));
    dialog->SetMessage(wxString::FromUTF8("将买家 <font color='#e03d3c'>小明的杂货铺</font> 转接给 "
                                          "<font color='#e03d3c'>售后一组·阿琳</font>"));
    dialog->m_editor->SetCharLimits(50);
    dialog->m_editor->SetHintText(wxString::FromUTF8("可以捎一句话给TA说明转接原因哦~"));
    dialog->m_editor->AddText(wxString::FromUTF8("买家想了解退换货政策"));
    dialog->m_maxChars = 50;
    dialog->m_okButton->SetLabelText(wxString::FromUTF8("转接"));
    dialog->m_cancelButton->SetLabelText(wxString::FromUTF8("放弃"));
    dialog->Show();
    dialog->Move(0, 0);
    return dialog;
}

// The dialog fits itself to its content; the picture is of that size, once the prompt page
// and the counter are there.
void ShowFittedDialog(wxWindow* window)
{
    auto* dialog = static_cast<UserInputTitleDialog*>(window);
    dialog->Fit();
    dialog->Move(0, 0);
    GalleryLoop::RunUntil([dialog] {
        wxString text;
        dialog->GetPromptPage()->RunScript("document.body ? document.body.innerText : ''", &text);
        return !text.empty() && dialog->m_counter->GetLabelText() != "0/50";
    });
    dialog->Raise();
}

// The web engine draws the prompt itself: the picture comes from the screen.
const GalleryShotRegistration inputTransfer({"shopdesk-inputdialog", "counter", InputShotSize,
                                             BuildTransferQuestionShot, ShowFittedDialog, GalleryScreen::GrabOver});
} // namespace
