#pragma once

#include <memory>

#include <wx/popupwin.h>

class IPhraseTipHost;
class PopupDismisser;
class VHeightListBox;
class VHeightListBoxEvent;
class wxPanel;

// The small list of shortcut phrases shown beside the caret while the merchant types "#" and
// a keyword in a conversation's editor. The editor keeps the focus: its owner fills the list,
// shows and hides the tip and hands it the Enter, Up and Down keys the editor passed on. A
// plain popup closed by `PopupDismisser`, because a grabbing transient popup would keep the
// typed characters away from the editor.
class ShortcutPhraseTipDialog : public wxPopupWindow
{
public:
    static constexpr size_t TitleLength = 29;

    // Without a host, choosing a phrase only closes the tip.
    ShortcutPhraseTipDialog(wxWindow* parent, IPhraseTipHost* host);
    ~ShortcutPhraseTipDialog() override;

    // A row's title: the phrase when it is at most 29 characters long, else its first 29
    // characters and "...".
    static wxString RowTitle(const wxString& phrase);

    // Appends a row; the caller updates the list after the batch.
    void AddPhrase(const wxString& phrase, int position);
    // Enter (also the keypad's), Up and Down; other keys are ignored.
    void OnKey(int keyCode);
    // Shows the tip; nothing while it is shown. The focus stays where it is.
    void Popup();
    // Hides the tip and gives the editor its keys back; nothing while it is hidden.
    void Dismiss();
    bool IsShownPopup() const { return shown_; }

    void SetKeyword(const wxString& keyword) { keyword_ = keyword; }
    const wxString& GetKeyword() const { return keyword_; }
    VHeightListBox* GetList() const { return list_; }
    // The full phrase of a row; empty for a row that is not there.
    wxString PhraseAt(unsigned int row) const;

private:
    void ApplyLook();
    void Choose(unsigned int row);
    void SelectPrevious();
    void SelectNext();
    void OnItemDoubleClick(VHeightListBoxEvent& event);
    // A press outside the tip or its window losing the focus closed it.
    void OnDismiss();

    IPhraseTipHost* host_;
    wxPanel* panel_;
    VHeightListBox* list_;
    wxString keyword_;
    bool shown_ = false;
    std::unique_ptr<PopupDismisser> dismisser_;
};
