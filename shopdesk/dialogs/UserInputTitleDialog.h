#pragma once

#include "dialogs/UserInputTitleDialogGui.h"

// Asks for a short text in a modal run: wxID_OK when OK accepted the input, wxID_CANCEL for the cancel
// button, the skip link and the caption's close button.
class UserInputTitleDialog : public UserInputTitleDialogGui
{
public:
    explicit UserInputTitleDialog(wxWindow* parent);

    // The editor's content as message text; line breaks stay.
    wxString GetInputText() const;

protected:
    void OnCancelButtonClick(wxCommandEvent& event) override;
    void OnOkButtonClick(wxCommandEvent& event) override;
    void OnSkipLinkUp(wxMouseEvent& event) override;

private:
    void EndWith(int result);
};
