/*
 * Keeps a panel's dialogs in shared holders that call wxWidgets' Destroy once the last reference
 * goes. Slot dialogs are closed together by ReleaseAll, while the file dialog is ended and
 * released through its own calls.
 */
#include "chat/conversation/ChatPanelDialogs.h"

#include <wx/filedlg.h>

ChatPanelDialogs::~ChatPanelDialogs()
{
    for (auto holder = holders_.rbegin(); holder != holders_.rend(); ++holder)
        holder->reset();
    fileDialog_.reset();
}

std::shared_ptr<wxDialog> ChatPanelDialogs::Own(wxDialog* dialog)
{
    return std::shared_ptr<wxDialog>(dialog, [](wxDialog* held) { held->Destroy(); });
}

bool ChatPanelDialogs::Holds(Slot slot, const wxDialog* dialog) const
{
    return dialog && holders_[slot].get() == dialog;
}

std::shared_ptr<wxFileDialog> ChatPanelDialogs::HoldFileDialog(wxFileDialog* dialog)
{
    fileDialog_ = Own(dialog);
    // Shares ownership with fileDialog_, so the caller's copy keeps the dialog alive even after
    // ReleaseFileDialog.
    return std::shared_ptr<wxFileDialog>(fileDialog_, dialog);
}

void ChatPanelDialogs::ReleaseFileDialog()
{
    fileDialog_.reset();
}

bool ChatPanelDialogs::FileDialogRuns() const
{
    return fileDialog_ && fileDialog_->IsModal();
}

bool ChatPanelDialogs::EndFileDialog(int code)
{
    if (!FileDialogRuns())
        return false;
    fileDialog_->EndModal(code);
    return true;
}

bool ChatPanelDialogs::ReleaseAll()
{
    bool shown = false;
    for (std::shared_ptr<wxDialog>& holder : holders_)
    {
        if (!holder)
            continue;
        // Read before EndModal, which hides the dialog; one visible dialog is enough to make the
        // result true.
        shown = shown || holder->IsShown();
        if (holder->IsModal())
            holder->EndModal(wxID_CANCEL);
        holder.reset();
    }
    return shown;
}
