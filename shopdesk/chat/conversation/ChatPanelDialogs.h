#pragma once

#include <array>
#include <memory>

class wxDialog;
class wxFileDialog;

// The modal dialogs a conversation panel may be showing, one holder each. A handler puts its
// dialog into a holder and keeps the answer while its modal call runs; a closing panel ends
// and lets go of every held dialog, so the handler finds its holder empty afterwards and knows
// the panel is gone. Dialogs are released through `Destroy`, never deleted under a modal loop.
class ChatPanelDialogs
{
public:
    enum Slot
    {
        MessageBox,
        Input,
        TitledInput,
        SiteMessage,
        Suggestion,
        SlotCount
    };

    ChatPanelDialogs() = default;
    ChatPanelDialogs(const ChatPanelDialogs&) = delete;
    ChatPanelDialogs& operator=(const ChatPanelDialogs&) = delete;
    ~ChatPanelDialogs();

    template <typename Dialog>
    std::shared_ptr<Dialog> Hold(Slot slot, Dialog* dialog)
    {
        holders_[slot] = Own(dialog);
        return std::shared_ptr<Dialog>(holders_[slot], dialog);
    }
    bool Holds(Slot slot, const wxDialog* dialog) const;

    std::shared_ptr<wxFileDialog> HoldFileDialog(wxFileDialog* dialog);
    void ReleaseFileDialog();
    // Whether a held file dialog runs its modal loop (the native dialog never counts as shown).
    bool FileDialogRuns() const;
    // Ends a file dialog that runs its modal loop with `code`; answers whether there was one.
    bool EndFileDialog(int code);

    // Ends and lets go of the five dialogs; answers whether one of them was shown.
    bool ReleaseAll();

private:
    static std::shared_ptr<wxDialog> Own(wxDialog* dialog);

    std::array<std::shared_ptr<wxDialog>, SlotCount> holders_;
    std::shared_ptr<wxDialog> fileDialog_;
};
