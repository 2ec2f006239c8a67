#pragma once

#include <wx/dirdlg.h>

// The folder picker that the window which opened it can ask about and end from code
// (EndModal with its own code) while it runs. It shows only through ShowModal.
class OptimizeDirDialog : public wxDirDialog
{
public:
    // Longest path shown whole in a picker's status line; longer ones keep their end.
    static constexpr size_t ShownPathLength = 37;

    OptimizeDirDialog(wxWindow* parent, const wxString& message = wxDirSelectorPromptStr,
                      const wxString& defaultPath = wxString(), long style = wxDD_DEFAULT_STYLE,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      const wxString& name = wxDirDialogNameStr);

    // "..." and the last 37 characters of a longer path; a shorter one whole.
    static wxString ShortenedPath(const wxString& path);

    bool Show(bool show = true) override;
    bool IsShown() const override;
    int ShowModal() override;
    // Keeps `result` as the return code also when no picker runs.
    void EndModal(int result) override;

private:
    // Set while ShowModal runs: the toolkit shows and hides the picker through Show then.
    bool m_running = false;
};
