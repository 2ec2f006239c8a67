#pragma once

#include <map>
#include <vector>
#include <wx/ctrlsub.h>

#include "PhraseGroup.h"
#include "phrases/ShortcutPhraseDialogGui.h"

class EmojiListBox;
class EmojiListBoxEvent;
class MessageEditCtrlContentChangedEvent;

// The modal editor of one shortcut phrase: its text (emoji written as "[表情:" name "]"), a
// remark, and where it goes: a target (personal or team, keyed by phrase kind) and a group of
// that target. It sends and stores nothing; the caller reads the four values after wxID_OK.
class ShortcutPhraseDialog : public ShortcutPhraseDialogGui
{
public:
    static constexpr unsigned int ContentLimit = 500;
    static constexpr int RemarkLimit = 200;

    explicit ShortcutPhraseDialog(wxWindow* parent);

    void AppendTarget(const wxString& label, const wxString& key);
    // A group without a name is never offered.
    void AddGroup(const wxString& key, const PhraseGroup& group);
    void AddGroups(const wxString& key, const std::vector<PhraseGroup>& groups);
    // A target that is not there changes nothing; a group that is not there leaves the
    // refreshed group choice without a selection.
    void SelectTargetAndGroup(const wxString& key, const wxString& groupUid);
    // Offers the selected target's groups, none selected.
    void RefreshGroups();

    void SetContent(const wxString& text);
    void SetRemark(const wxString& text);
    wxString GetContent() const;
    wxString GetRemark() const;
    wxString GetTarget() const;
    wxString GetGroupUid() const;
    void UpdateContentCounter(unsigned int count);
    // Adds the emoji's token at the caret unless it would take the text past the limit.
    void InsertEmoji(const wxString& code);

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnEmojiButtonClick(wxCommandEvent& event) override;
    void OnEmojiButtonKillFocus(wxFocusEvent& event) override;
    void OnRemarkText(wxCommandEvent& event) override;
    void OnConfirmClick(wxCommandEvent& event) override;
    void OnCancelClick(wxCommandEvent& event) override;

private:
    void OnEmojiSelected(EmojiListBoxEvent& event);
    void OnContentChanged(MessageEditCtrlContentChangedEvent& event);
    void OnTargetSelected(wxCommandEvent& event);
    void UpdateRemarkCounter();
    static wxString KeyOf(const wxItemContainer& choice, int index);

    std::map<wxString, std::vector<PhraseGroup>> groupsByTarget_;
    EmojiListBox* emojiPicker_;
    bool lookApplied_ = false;
};
