#pragma once

#include "widgets/ReadmeDialogGui.h"

class ReadmePanel;

// "新功能上线": what is new in this version, shown once, modally, on the first start of it.
class ReadmeDialog : public ReadmeDialogGui
{
public:
    // At start-up it has no parent: no other window exists yet.
    explicit ReadmeDialog(wxWindow* parent = nullptr);

    ReadmePanel* GetReadmePanel() const { return m_readmePanel; }

    // "<program folder>/resources/readme/readme-page.html".
    static wxString PagePathBeside(const wxString& executablePath);
    // The start-up step: unless the version stored in the global database already covers this
    // one, shows the page and then stores this version, however the window was closed.
    // Answers whether the window was shown.
    static bool ShowOncePerVersion(const wxString& version, const wxString& page);

protected:
    void OnKnownButtonClick(wxCommandEvent& event) override;

private:
    void ApplyLook();

    ReadmePanel* m_readmePanel;
};
