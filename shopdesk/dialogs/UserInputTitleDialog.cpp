/*
 * Ends the text prompt with a result: OK only if the base class does not refuse empty input,
 * cancel from the button or the link.
 */
#include "dialogs/UserInputTitleDialog.h"

#include "MessageEditCtrl.h"

UserInputTitleDialog::UserInputTitleDialog(wxWindow* parent) : UserInputTitleDialogGui(parent)
{
}

wxString UserInputTitleDialog::GetInputText() const
{
    return m_editor->GetContent().GetAsMessageText();
}

void UserInputTitleDialog::OnCancelButtonClick(wxCommandEvent&)
{
    EndWith(wxID_CANCEL);
}

void UserInputTitleDialog::OnOkButtonClick(wxCommandEvent&)
{
    if (!RefuseEmptyInput())
        EndWith(wxID_OK);
}

void UserInputTitleDialog::OnSkipLinkUp(wxMouseEvent&)
{
    EndWith(wxID_CANCEL);
}

void UserInputTitleDialog::EndWith(int result)
{
    // EndModal is valid only in a modal run; the parent's layout is redone either way.
    if (IsModal())
        EndModal(result);
    if (wxWindow* parent = GetParent())
        parent->Layout();
}
