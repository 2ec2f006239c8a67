#pragma once

// Holds the one dialog of a kind that a window shows modally. Releasing it ends a running
// modal loop and destroys the dialog at idle time, so the handler still inside that loop
// returns safely and learns from the empty holder that its window is going away.
template <typename Dialog>
class DialogHolder
{
public:
    DialogHolder() = default;
    DialogHolder(const DialogHolder&) = delete;
    DialogHolder& operator=(const DialogHolder&) = delete;
    ~DialogHolder() { Release(); }

    // Takes a new dialog, releasing the one held before.
    Dialog* Reset(Dialog* dialog)
    {
        Release();
        dialog_ = dialog;
        return dialog_;
    }

    // True when the released dialog was on the screen.
    bool Release()
    {
        if (!dialog_)
            return false;
        Dialog* dialog = dialog_;
        dialog_ = nullptr;
        const bool shown = dialog->IsShown();
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
        dialog->Destroy();
        return shown;
    }

    // Whether the holder still holds this dialog: false once the window let it go.
    bool Holds(const Dialog* dialog) const { return dialog && dialog_ == dialog; }
    Dialog* Get() const { return dialog_; }

private:
    Dialog* dialog_ = nullptr;
};
