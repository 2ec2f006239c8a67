/*
 * Adds the behaviour to the widgets that the base class has built. The caller first appends
 * targets and groups, then calls SelectTargetAndGroup and sets the texts, because selecting
 * searches what is already there. Groups live in groupsByTarget_, and the group choice is refilled
 * from it whenever the target changes. Both choices carry their keys as client data, which KeyOf
 * reads back, so labels are never used for identification.
 */
#include "phrases/ShortcutPhraseDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CustomComboBox.h"
#include "EmojiListBox.h"
#include "EmojiListBoxEvent.h"
#include "EmojiProvider.h"
#include "MessageEditContent.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlContentChangedEvent.h"

namespace
{
constexpr int EditorPickerRows = 5;
constexpr int EditorPickerColumns = 10;
} // namespace

ShortcutPhraseDialog::ShortcutPhraseDialog(wxWindow* parent) : ShortcutPhraseDialogGui(parent)
{
    m_contentEditor->SetCharLimits(ContentLimit);
    m_remarkField->SetMaxLength(RemarkLimit);
    emojiPicker_ = new EmojiListBox();
    emojiPicker_->SetRowCount(EditorPickerRows);
    emojiPicker_->SetColumnCount(EditorPickerColumns);
    emojiPicker_->SetPageRowCount(EditorPickerRows);
    emojiPicker_->Create(this);
    emojiPicker_->Hide();
    emojiPicker_->Bind(EMOJI_LIST_BOX_CELL_SELECTED, &ShortcutPhraseDialog::OnEmojiSelected, this);
    Bind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, &ShortcutPhraseDialog::OnContentChanged, this);
    m_targetChoice->Bind(wxEVT_COMBOBOX, &ShortcutPhraseDialog::OnTargetSelected, this);
    // Wheel and line or page scroll events are handed straight to the editor's own scrolling. They
    // are not skipped, so default handling does not scroll a second time.
    m_contentEditor->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { m_contentEditor->ProcessMouseWheel(event); });
    for (wxEventType type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                             wxEVT_SCROLLWIN_PAGEDOWN})
        m_contentEditor->Bind(wxEventTypeTag<wxScrollWinEvent>(type),
                              [this](wxScrollWinEvent& event) { m_contentEditor->ProcessScrollWinLine(event); });
}

wxString ShortcutPhraseDialog::KeyOf(const wxItemContainer& choice, int index)
{
    // GetSelection gives -1 when nothing is chosen; such an index yields an empty key here instead
    // of reaching GetClientObject.
    if (index < 0 || static_cast<unsigned>(index) >= choice.GetCount())
        return wxString();
    const auto* data = dynamic_cast<wxStringClientData*>(choice.GetClientObject(index));
    return data ? data->GetData() : wxString();
}

void ShortcutPhraseDialog::AppendTarget(const wxString& label, const wxString& key)
{
    // The choice takes ownership of the client object and deletes it with the item.
    m_targetChoice->Append(label, new wxStringClientData(key));
}

void ShortcutPhraseDialog::AddGroup(const wxString& key, const PhraseGroup& group)
{
    if (group.GetGroupname().empty())
        return;
    groupsByTarget_[key].push_back(group);
}

void ShortcutPhraseDialog::AddGroups(const wxString& key, const std::vector<PhraseGroup>& groups)
{
    for (const PhraseGroup& group : groups)
        AddGroup(key, group);
}

void ShortcutPhraseDialog::SelectTargetAndGroup(const wxString& key, const wxString& groupUid)
{
    bool targetFound = false;
    for (unsigned index = 0; index < m_targetChoice->GetCount() && !targetFound; ++index)
    {
        targetFound = KeyOf(*m_targetChoice, static_cast<int>(index)) == key;
        if (targetFound)
        {
            m_targetChoice->SetSelection(static_cast<int>(index));
            // Selecting from code sends no selection event, so OnTargetSelected will not run and
            // the groups must be refreshed by hand before the search below.
            RefreshGroups();
        }
    }
    // An unknown target must not pick a group of the target shown before.
    if (!targetFound)
        return;
    for (unsigned index = 0; index < m_groupChoice->GetCount(); ++index)
    {
        if (KeyOf(*m_groupChoice, static_cast<int>(index)) == groupUid)
        {
            m_groupChoice->SetSelection(static_cast<int>(index));
            return;
        }
    }
}

void ShortcutPhraseDialog::RefreshGroups()
{
    m_groupChoice->Clear();
    // Removes the text of the previously chosen group as well, which would otherwise suggest that
    // a group is still selected.
    m_groupChoice->SetValue(wxString());
    // Uses find, not operator[], so that looking up a target without groups adds no empty entry to
    // the map.
    const auto found = groupsByTarget_.find(GetTarget());
    if (found == groupsByTarget_.end())
        return;
    for (const PhraseGroup& group : found->second)
        m_groupChoice->Append(group.GetGroupname(), new wxStringClientData(group.GetUid()));
}

void ShortcutPhraseDialog::SetContent(const wxString& text)
{
    m_contentEditor->Clear();
    m_contentEditor->AddText(text);
    // Counts what the editor holds after the insertion, which need not equal the length of the
    // given text.
    UpdateContentCounter(m_contentEditor->GetCharCount());
}

void ShortcutPhraseDialog::SetRemark(const wxString& text)
{
    // ChangeValue sends no text event, unlike SetValue, so OnRemarkText does not run and the
    // counter is updated here.
    m_remarkField->ChangeValue(text);
    UpdateRemarkCounter();
}

wxString ShortcutPhraseDialog::GetContent() const
{
    return m_contentEditor->GetContent().GetAsMessageText();
}

wxString ShortcutPhraseDialog::GetRemark() const
{
    return m_remarkField->GetValue();
}

wxString ShortcutPhraseDialog::GetTarget() const
{
    return KeyOf(*m_targetChoice, m_targetChoice->GetSelection());
}

wxString ShortcutPhraseDialog::GetGroupUid() const
{
    return KeyOf(*m_groupChoice, m_groupChoice->GetSelection());
}

void ShortcutPhraseDialog::UpdateContentCounter(unsigned int count)
{
    m_contentCounter->SetLabelText(wxString::Format("%u/%u", count, ContentLimit));
}

void ShortcutPhraseDialog::UpdateRemarkCounter()
{
    // The length is a size_t and the limit an int, hence the two different format specifiers.
    m_remarkCounter->SetLabelText(wxString::Format("%zu/%d", m_remarkField->GetValue().length(), RemarkLimit));
}

void ShortcutPhraseDialog::InsertEmoji(const wxString& code)
{
    const wxString token = wxString::FromUTF8("[表情:") + EmojiProvider::Instance()->GetEmojiName(code) + "]";
    // The whole token counts towards the limit. With a two-character name it has 4 + 2 + 1 = 7
    // characters: at a count of 493 it just fits, at 494 nothing is inserted. The picker closes in
    // both cases.
    if (token.length() + m_contentEditor->GetCharCount() <= ContentLimit)
    {
        m_contentEditor->AddText(token);
        m_contentEditor->SetFocus();
        UpdateContentCounter(m_contentEditor->GetCharCount());
    }
    emojiPicker_->Dismiss();
    m_emojiButton->Refresh();
}

void ShortcutPhraseDialog::OnEmojiSelected(EmojiListBoxEvent& event)
{
    InsertEmoji(event.GetCellId());
}

void ShortcutPhraseDialog::OnContentChanged(MessageEditCtrlContentChangedEvent& event)
{
    event.Skip();
    UpdateContentCounter(m_contentEditor->GetCharCount());
}

void ShortcutPhraseDialog::OnTargetSelected(wxCommandEvent&)
{
    RefreshGroups();
}

void ShortcutPhraseDialog::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    // The init event comes with every showing of the dialog, but the look, including size and
    // centring, is applied on the first one alone.
    if (lookApplied_)
        return;
    lookApplied_ = true;
    ApplyLook();
}

void ShortcutPhraseDialog::OnEmojiButtonClick(wxCommandEvent&)
{
    const wxRect button = m_emojiButton->GetScreenRect();
    // The picker is placed in screen coordinates at the button's lower left corner before it pops
    // up.
    emojiPicker_->Move(button.GetBottomLeft());
    emojiPicker_->Popup(m_contentEditor);
    m_emojiButton->Refresh();
}

void ShortcutPhraseDialog::OnEmojiButtonKillFocus(wxFocusEvent& event)
{
    event.Skip();
    m_emojiButton->Refresh();
}

void ShortcutPhraseDialog::OnRemarkText(wxCommandEvent&)
{
    UpdateRemarkCounter();
}

void ShortcutPhraseDialog::OnConfirmClick(wxCommandEvent&)
{
    // Content is the one value checked here. Target and group may still be unselected, in which
    // case their getters give the caller empty texts.
    if (GetContent().empty())
    {
        m_errorText->SetLabelText(wxString::FromUTF8("您还未设置编辑内容!"));
        return;
    }
    // EndModal is valid only while the dialog runs modally.
    if (IsModal())
        EndModal(wxID_OK);
}

void ShortcutPhraseDialog::OnCancelClick(wxCommandEvent&)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
}
