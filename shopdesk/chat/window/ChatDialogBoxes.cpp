/*
 * Creates dialogs as children of the chat window and holds a shared pointer to each while it is
 * open. A request for a new box first drops the hidden boxes of its own kind.
 */
#include "chat/window/ChatDialogBoxes.h"

#include <algorithm>

#include <wx/sizer.h>

#include "dialogs/UserInputTitleNoModelDialog.h"
#include "dialogs/UserTipDialog.h"

namespace
{
template <typename Dialog>
void DropFinished(std::vector<wxSharedPtr<Dialog>>& dialogs)
{
    // A box that was created but not yet shown counts as finished too, so a caller must hold its
    // own pointer until it shows the box.
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                                 [](const wxSharedPtr<Dialog>& dialog) { return !dialog || !dialog->IsShown(); }),
                  dialogs.end());
}
}

ChatDialogBoxes::ChatDialogBoxes(wxWindow& parent) : parent_(parent)
{
}

wxSharedPtr<UserTipDialog> ChatDialogBoxes::NewTip()
{
    DropFinished(tips_);
    wxSharedPtr<UserTipDialog> tip(new UserTipDialog(&parent_));
    tips_.push_back(tip);
    return tip;
}

wxSharedPtr<UserInputTitleNoModelDialog> ChatDialogBoxes::NewTransferAnswer()
{
    DropFinished(transferAnswers_);
    wxSharedPtr<UserInputTitleNoModelDialog> dialog(new UserInputTitleNoModelDialog(&parent_));
    transferAnswers_.push_back(dialog);
    return dialog;
}

void ChatDialogBoxes::Clear()
{
    tips_.clear();
    transferAnswers_.clear();
}
