#pragma once

#include "BorderlessDialog.h"

class RoundedCornerButton;
class wxBoxSizer;
class wxPanel;

// The layout of the readme window: a caption, then a white body with the page area and one
// button centred under it.
class ReadmeDialogGui : public BorderlessDialog
{
public:
    explicit ReadmeDialogGui(wxWindow* parent);
    ~ReadmeDialogGui() override;

protected:
    virtual void OnKnownButtonClick(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* m_mainSizer;
    wxPanel* m_bodyPanel;
    wxBoxSizer* m_pageColumn;
    RoundedCornerButton* m_knownButton;
};
