/*
 * Ties the visibility of the toolkit's folder picker to a flag held for the length of the modal
 * run. Outside a run, Show does nothing and IsShown reports false.
 */
#include "dialogs/OptimizeDirDialog.h"

OptimizeDirDialog::OptimizeDirDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                                     long style, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxDirDialog(parent, message, defaultPath, style, pos, size, name)
{
}

wxString OptimizeDirDialog::ShortenedPath(const wxString& path)
{
    if (path.length() <= ShownPathLength)
        return path;
    // A path of 40 characters loses its first 3 and is 40 long again with the dots; one of 38
    // grows to 40.
    return "..." + path.Right(ShownPathLength);
}

// The modal run shows and hides the picker through here; nothing else may.
bool OptimizeDirDialog::Show(bool show)
{
    return m_running && wxDirDialog::Show(show);
}

bool OptimizeDirDialog::IsShown() const
{
    return m_running && wxDirDialog::IsShown();
}

int OptimizeDirDialog::ShowModal()
{
    m_running = true;
    const int result = wxDirDialog::ShowModal();
    m_running = false;
    return result;
}

void OptimizeDirDialog::EndModal(int result)
{
    if (IsModal())
        wxDirDialog::EndModal(result);
    else
        SetReturnCode(result);
}
