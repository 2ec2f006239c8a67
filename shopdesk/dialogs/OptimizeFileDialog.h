#pragma once

#include <wx/filedlg.h>

// The file-open picker that the window which opened it can ask about and end from code
// (EndModal with its own code) while it runs. It shows only through ShowModal. Without a folder
// of its own it opens in the folder of the last file chosen in the program, the merchant's home
// before the first: the program runs in its installation folder, where nobody keeps files.
class OptimizeFileDialog : public wxFileDialog
{
public:
    OptimizeFileDialog(wxWindow* parent, const wxString& message = wxFileSelectorPromptStr,
                       const wxString& defaultDir = wxString(), const wxString& defaultFile = wxString(),
                       const wxString& wildcard = wxFileSelectorDefaultWildcardStr, long style = wxFD_DEFAULT_STYLE,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       const wxString& name = wxFileDialogNameStr);

    // Where a picker without a folder of its own opens.
    static wxString StartFolder();
    // A file the merchant chose: the next picker opens in its folder.
    static void RememberChoice(const wxString& path);

    bool Show(bool show = true) override;
    bool IsShown() const override;
    int ShowModal() override;
    void EndModal(int result) override;

private:
    // Set while ShowModal runs: the toolkit shows and hides the picker through Show then.
    bool m_running = false;
};
