// The phrase import: empty, with a chosen spreadsheet, and after a refused import.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "RoundedCornerButton.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "gallery/GalleryLoop.h"
#include "phrases/PhraseImportDialog.h"

#include <fstream>

#include <wx/filename.h>

namespace
{
const wxSize ImportShotSize(600, 250);

// Replaces the current user of the whole process and does not restore it, so whatever runs later
// sees this administrator too.
void SignInImportShotAdministrator()
{
    auto user = std::make_shared<UserInfo>("demo@im.korvex.test");
    user->SetTypePersonal("0");
    user->SetForeignPersonal("10086");
    user->SetTypeGroup("1");
    user->SetForeignGroup("1");
    user->SetIsAdmin(true);
    UserManager::Instance()->SetCurrentUser(user);
}

PhraseImportDialog* BuildImportShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    // Comes before the constructor, so the dialog finds a signed-in administrator from the start.
    SignInImportShotAdministrator();
    auto* dialog = new PhraseImportDialog(parent);
    dialog->Show();
    dialog->Move(0, 0);
    return dialog;
}

wxWindow* BuildEmptyImportShot(wxWindow* parent)
{
    return BuildImportShot(parent);
}

// Takes the same path as a click on the choose button, with the file picker replaced so that no
// system dialog opens and waits for an answer.
PhraseImportDialog* WithChosenSheet(wxWindow* parent)
{
    PhraseImportDialog* dialog = BuildImportShot(parent);
    // Outside the folder the gallery runs in, which may be a source tree.
    const wxString path = wxFileName::GetTempDir() + wxString::FromUTF8("/双十二快捷短语.xls");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog learns its path. A later run overwrites it.
    std::ofstream(path.fn_str(), std::ios::binary) << "sheet";
    // The path is captured by copy because the picker may outlive this function's locals.
    dialog->SetFilePicker([path](wxWindow*) { return path; });
    wxCommandEvent choose(wxEVT_BUTTON, dialog->m_chooseButton->GetId());
    // A hand-made event has no source of its own; it is set for handlers that ask which control
    // was pressed.
    choose.SetEventObject(dialog->m_chooseButton);
    dialog->m_chooseButton->ProcessWindowEvent(choose);
    return dialog;
}

wxWindow* BuildChosenImportShot(wxWindow* parent)
{
    return WithChosenSheet(parent);
}

wxWindow* BuildFailedImportShot(wxWindow* parent)
{
    PhraseImportDialog* dialog = WithChosenSheet(parent);
    // No import runs here: the refusal text is handed straight to the form, after a file has been
    // chosen.
    dialog->ResetForm(wxString::FromUTF8("导入失败，失败原因：第 3 行短语内容为空"));
    return dialog;
}

void RaiseImportDialog(wxWindow* window)
{
    window->Move(0, 0);
    GalleryLoop::RunUntil([window] { return window->IsShownOnScreen(); });
    window->Raise();
    // Refresh only marks the window for repainting; Update then paints it at once, before the
    // picture is taken.
    window->Refresh();
    window->Update();
}

const GalleryShotRegistration importEmpty({"shopdesk-phraseimport", "empty", ImportShotSize, BuildEmptyImportShot,
                                           RaiseImportDialog, GalleryScreen::GrabOver});
const GalleryShotRegistration importChosen({"shopdesk-phraseimport", "file", ImportShotSize, BuildChosenImportShot,
                                            RaiseImportDialog, GalleryScreen::GrabOver});
const GalleryShotRegistration importFailed({"shopdesk-phraseimport", "failure", ImportShotSize, BuildFailedImportShot,
                                            RaiseImportDialog, GalleryScreen::GrabOver});
} // namespace
