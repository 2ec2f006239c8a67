// The feedback form after the server could not save the suggestion.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "MessageEditCtrl.h"
#include "dialogs/SuggestionDialog.h"

#include <wx/textctrl.h>

namespace
{
const wxSize SuggestionShotSize(540, 420);

wxWindow* BuildSuggestionFailedShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* dialog = new SuggestionDialog(parent);
    dialog->m_suggestion->AddText(wxString::FromUTF8("希望聊天窗口能直接显示买家最近一笔订单的物流进度，省得来回切换后台查询。"));
    dialog->m_contact->ChangeValue("13800138000");
    dialog->ShowSaveFailed();
    dialog->Show();
    dialog->Move(0, 0);
    return dialog;
}

// The form fits itself to its content; the picture is taken from the screen at that size.
void ShowSuggestionForm(wxWindow* window)
{
    window->Fit();
    window->Move(0, 0);
    window->Raise();
}

const GalleryShotRegistration suggestionFailed({"shopdesk-suggestion", "savefailed", SuggestionShotSize,
                                                BuildSuggestionFailedShot, ShowSuggestionForm,
                                                GalleryScreen::GrabOver});
} // namespace
