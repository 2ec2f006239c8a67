/*
 * Runs a file picker that shows only during its modal run, and keeps one last-used folder for the
 * whole program. The picker does not record its own result: the caller has to pass the chosen path
 * to RememberChoice.
 */
#include "dialogs/OptimizeFileDialog.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
wxString& LastChosenFolder()
{
    static wxString folder;
    return folder;
}
}

wxString OptimizeFileDialog::StartFolder()
{
    const wxString& last = LastChosenFolder();
    // A folder removed since the last choice falls back to the home directory.
    return last.empty() || !wxFileName::DirExists(last) ? wxGetHomeDir() : last;
}

void OptimizeFileDialog::RememberChoice(const wxString& path)
{
    // An empty path keeps the remembered folder; "/a/b/c.txt" stores "/a/b".
    if (!path.empty())
        LastChosenFolder() = wxFileName(path).GetPath();
}

OptimizeFileDialog::OptimizeFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                       const wxString& defaultFile, const wxString& wildcard, long style,
                                       const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxFileDialog(parent, message, defaultDir.empty() ? StartFolder() : defaultDir, defaultFile, wildcard, style, pos,
                   size, name)
{
    Centre(wxBOTH);
}

// The modal run shows and hides the picker through here; nothing else may.
bool OptimizeFileDialog::Show(bool show)
{
    return m_running && wxFileDialog::Show(show);
}

bool OptimizeFileDialog::IsShown() const
{
    return m_running && wxFileDialog::IsShown();
}

int OptimizeFileDialog::ShowModal()
{
    m_running = true;
    const int result = wxFileDialog::ShowModal();
    m_running = false;
    return result;
}

void OptimizeFileDialog::EndModal(int result)
{
    // Outside a modal run the call has no effect and the return code stays as it was.
    if (IsModal())
        wxFileDialog::EndModal(result);
}
