// The readme window of a new version, with the page the program ships.
#include <wx/stdpaths.h>

#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"
#include "widgets/HtmlPanel.h"
#include "widgets/ReadmeDialog.h"
#include "widgets/ReadmePanel.h"

namespace
{
const wxSize ReadmeShotSize(588, 618);

wxWindow* BuildReadmeShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* readme = new ReadmeDialog(parent);
    readme->GetReadmePanel()->ShowPage(ReadmeDialog::PagePathBeside(wxStandardPaths::Get().GetExecutablePath()));
    readme->Move(0, 0);
    readme->Show();
    return readme;
}

// The page loads in a process of its own: the shot waits for its list.
void ShowLoadedReadme(wxWindow* window)
{
    WebPage* page = static_cast<ReadmeDialog*>(window)->GetReadmePanel()->GetHtmlPanel()->GetPage();
    GalleryLoop::RunUntil([page] {
        wxString items;
        page->RunScript("String(document.querySelectorAll('li').length)", &items);
        return items != "" && items != "0";
    });
    window->Raise();
}

const GalleryShotRegistration readmeShown({"shopdesk-readme", "page", ReadmeShotSize, BuildReadmeShot,
                                           ShowLoadedReadme, GalleryScreen::GrabOver});
} // namespace
