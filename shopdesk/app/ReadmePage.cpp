#include "ReadmePage.h"

#include <wx/filename.h>


#include "EncryptedLogger.h"

wxString ReadmePage::PathBeside(const wxString& executablePath)
{
    wxFileName page(wxFileName(executablePath).GetPath(), "");
    page.AppendDir("resources");
    page.AppendDir("readme");
    page.SetFullName("readme-page.html");
    return page.GetFullPath();
}

void ReadmePage::Show(const wxString& page)
{
    // The readme window comes with the single-instance work; until then the page is only noted.
    EncryptedLogger("TessaroUiApp").Info("readme page for this version: " + page);
}
