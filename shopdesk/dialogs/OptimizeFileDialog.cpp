#include "OptimizeFileDialog.h"

OptimizeFileDialog::OptimizeFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                       const wxString& defaultFile, const wxString& wildcard, long style,
                                       const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxFileDialog(parent, message, defaultDir, defaultFile, wildcard, style, pos, size, name)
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
    if (IsModal())
        wxFileDialog::EndModal(result);
}
