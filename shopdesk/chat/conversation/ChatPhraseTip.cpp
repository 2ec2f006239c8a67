/*
 * Offers stored phrases while a keyword is typed after "#" and puts a chosen one into the editor.
 * Each content change restarts a one-shot timer; when it fires, the keyword is read again from the
 * whole content, matched against the group and personal phrases, and the tip is filled and shown,
 * or hidden when nothing matches. While the tip is open the editor passes its keys here and they
 * go on to the tip. The keyword is never stored between steps: replacing it searches the editor
 * afresh. The editor must outlive this object.
 */
#include "chat/conversation/ChatPhraseTip.h"

#include "EmojiProvider.h"
#include "MessageEditContent.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlContentChangedEvent.h"
#include "MessageNoProcessKeyEvent.h"
#include "VHeightListBox.h"
#include "chat/conversation/VisibleFocus.h"
#include "delegates/MainUi.h"
#include "phrases/PhraseEmojiText.h"
#include "phrases/PhraseTipMatches.h"
#include "phrases/ShortcutPhraseTipDialog.h"

namespace
{
// Horizontal distance between the caret and the left edge of the tip, so that the tip does not
// cover the caret.
constexpr int TipCaretGap = 15;
} // namespace

ChatPhraseTip::ChatPhraseTip(wxWindow* panel, MessageEditCtrl* editor)
    : panel_(panel)
    , editor_(editor)
{
    // The timer's events go to its owner, so this must be set for the Bind on the timer's id to
    // receive them.
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, &ChatPhraseTip::OnTimer, this, timer_.GetId());
    editor_->Bind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, &ChatPhraseTip::OnContentChanged, this);
    editor_->Bind(MESSAGE_NOPROCESS_KEYEVENT, &ChatPhraseTip::OnNoProcessKey, this);
}

ChatPhraseTip::~ChatPhraseTip()
{
    // Stopped first so that no refresh fires during teardown; the handlers then leave the editor,
    // which is still used here.
    timer_.Stop();
    Unbind(wxEVT_TIMER, &ChatPhraseTip::OnTimer, this, timer_.GetId());
    editor_->Unbind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, &ChatPhraseTip::OnContentChanged, this);
    editor_->Unbind(MESSAGE_NOPROCESS_KEYEVENT, &ChatPhraseTip::OnNoProcessKey, this);
}

// Walks the content from its start and keeps two measures side by side: the keyword as text for
// matching, and its length in editor characters for deleting.
ChatPhraseTip::Keyword ChatPhraseTip::FindKeyword(MessageEditContent& content)
{
    Keyword keyword;
    content.MoveFirst();
    while (content.MoveNext())
    {
        if (!content.IsText())
        {
            // A picture adds nothing to the text but still counts as one editor character, so
            // deletion covers it too.
            keyword.text += content.IsEmoji() ? "[emo:" + content.GetEmoji() + "]" : wxString();
            ++keyword.editorLength;
            continue;
        }
        const wxString text = content.GetText();
        const size_t hash = text.rfind('#');
        if (hash == wxString::npos)
        {
            keyword.text += text;
            keyword.editorLength += static_cast<int>(text.length());
            continue;
        }
        // Starting over at each "#" makes the last one win and drops whatever was gathered before
        // it. For "hi #ab" the length is 6 and the hash is at 3, so the text is "ab" and the
        // editor length 6 - 3 - 1 = 2; an emoji after it makes that 3.
        keyword.found = true;
        keyword.text = text.substr(hash + 1);
        keyword.editorLength = static_cast<int>(text.length() - hash - 1);
    }
    // Without a "#" the loop has gathered the whole content as text, so an empty keyword is
    // returned instead.
    if (!keyword.found)
        return Keyword{};
    return keyword;
}

void ChatPhraseTip::OnContentChanged(MessageEditCtrlContentChangedEvent& event)
{
    // Starting a running timer restarts it, so a burst of changes ends in one refresh, one period
    // after the last change.
    timer_.StartOnce(static_cast<int>(period_.count()));
    event.Skip();
}

void ChatPhraseTip::OnTimer(wxTimerEvent&)
{
    UpdatePhraseTip();
}

void ChatPhraseTip::OnNoProcessKey(MessageNoProcessKeyEvent& event)
{
    event.Skip();
    if (tip_ && tip_->IsShownPopup())
    {
        tip_->OnKey(event.GetKeyCode());
        return;
    }
    // A key pressed before the tip took the one ahead of it (a quick second Enter) still
    // reaches the editor, which now acts on it itself.
    if (!keysPassed_)
    {
        // The key is handled within this call, before the handler returns, with the editor as the
        // event's source.
        wxKeyEvent replayed(wxEVT_KEY_DOWN);
        replayed.m_keyCode = event.GetKeyCode();
        replayed.SetEventObject(editor_);
        editor_->ProcessWindowEvent(replayed);
    }
}

void ChatPhraseTip::UpdatePhraseTip()
{
    ++refreshCount_;
    MessageEditContent content = editor_->GetContent();
    const Keyword keyword = FindKeyword(content);
    // A refresh due when the merchant moved to another conversation would put this tip, and
    // the keyboard, over that one.
    if (!keyword.found || !VisibleFocus::IsShownInWindow(*editor_))
    {
        HideTip();
        return;
    }
    if (!tip_)
        tip_ = new ShortcutPhraseTipDialog(panel_, this);
    tip_->SetKeyword(keyword.text);
    VHeightListBox* list = tip_->GetList();
    // The list is reused between refreshes, so the rows of the previous keyword go before the new
    // matches are added.
    list->DeleteAllItems();
    ShortcutPhraseData& phrases = MainUi::Instance()->GetShortcutPhraseData();
    const auto matches = PhraseTipMatches::Find(phrases.GetGroups(ShortcutPhraseData::GROUP_GROUP),
                                                phrases.GetGroups(ShortcutPhraseData::PERSONAL_GROUP), keyword.text);
    for (const PhraseTipMatches::Match& match : matches)
        tip_->AddPhrase(match.phrase, match.position);
    list->UpdateItems();
    if (list->GetCount() > 0)
        list->SetSelection(0);
    list->Refresh();
    if (matches.empty())
        HideTip();
    else
        ShowTipAtCaret();
}

void ChatPhraseTip::ShowTipAtCaret()
{
    wxPoint caret;
    editor_->GetCaretPosition(caret);
    tip_->Move(caret.x + TipCaretGap, caret.y);
    tip_->Popup();
    // Typing has to go on in the editor while the tip is open, so the focus is put there after the
    // popup.
    VisibleFocus::Give(*editor_);
    // Enter, Up and Down now reach the tip, through this handler.
    PassKeysToTip(true);
}

void ChatPhraseTip::HideTip()
{
    // Read before Dismiss, which closes the tip. Refreshes without a keyword also come through
    // here, and they must not pull the focus to the editor when no tip was open.
    const bool shown = tip_ && tip_->IsShownPopup();
    if (tip_)
        tip_->Dismiss();
    if (shown)
        VisibleFocus::Give(*editor_);
    PassKeysToTip(false);
}

void ChatPhraseTip::GiveKeysBackToEditor()
{
    PassKeysToTip(false);
}

void ChatPhraseTip::PassKeysToTip(bool pass)
{
    // The flag and the editor's setting are opposites and change together here; OnNoProcessKey
    // relies on the flag to tell a late key from one meant for the tip.
    keysPassed_ = pass;
    editor_->SetNeedProcessKey(!pass);
}

// The keyword passed in is ignored; the one in the editor is measured again. The caret goes to the
// tail first because the keyword reaches to the end of the content.
void ChatPhraseTip::ReplaceKeywordWithPhrase(const wxString&, const wxString& phrase)
{
    VisibleFocus::Give(*editor_);
    editor_->MoveCaretToTail();
    // Counted in the editor as it is now, where an emoji is one character: the keyword's
    // text would count an emoji by its code and delete too much.
    MessageEditContent content = editor_->GetContent();
    const Keyword keyword = FindKeyword(content);
    // One more than the keyword's length, to take the "#" as well: "#ab" deletes 3. Without a "#"
    // nothing is deleted and the phrase is only added.
    if (keyword.found)
        editor_->Delete(keyword.editorLength + 1, false);
    AddTextWithEmoji(phrase);
}

void ChatPhraseTip::AddTextWithEmoji(const wxString& text)
{
    const auto lookup = [](const wxString& name) { return EmojiProvider::Instance()->GetEmojiId(name); };
    for (const PhraseEmojiText::Piece& piece : PhraseEmojiText::Split(text, lookup))
    {
        // A piece without an emoji id is plain text; the pieces go in one after another, which
        // keeps the phrase's order.
        if (piece.emojiId.empty())
            editor_->AddText(piece.text);
        else
            editor_->ReplaceWithEmoji(piece.emojiId, true);
    }
    VisibleFocus::Give(*editor_);
}
