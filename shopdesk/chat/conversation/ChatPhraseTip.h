#pragma once

#include <chrono>

#include <wx/event.h>
#include <wx/timer.h>

#include "phrases/IPhraseTipHost.h"

class MessageEditContent;
class MessageEditCtrl;
class MessageEditCtrlContentChangedEvent;
class MessageNoProcessKeyEvent;
class ShortcutPhraseTipDialog;
class wxWindow;

// Shortcut phrases in a conversation's editor: "#" and a keyword at the end of the text offer
// the matching phrases in a tip beside the caret, and a chosen phrase takes the place of "#"
// and the keyword, its "[表情:" name "]" tokens turned into emoji. The tip is refreshed once
// after a burst of typing, not per keystroke.
class ChatPhraseTip : public wxEvtHandler, public IPhraseTipHost
{
public:
    static constexpr std::chrono::milliseconds DefaultPeriod{10};

    // What follows the last "#" of the editor: the keyword as message text (an emoji as its
    // "[emo:" code "]" token) and how many editor characters it spans (an emoji or a picture
    // is one), "#" not counted.
    struct Keyword
    {
        bool found = false;
        wxString text;
        int editorLength = 0;
    };

    // `panel` parents the tip.
    ChatPhraseTip(wxWindow* panel, MessageEditCtrl* editor);
    ~ChatPhraseTip() override;

    static Keyword FindKeyword(MessageEditContent& content);

    // Puts a stored phrase into the editor at the caret, followed by a line break.
    void AddTextWithEmoji(const wxString& text);
    void ReplaceKeywordWithPhrase(const wxString& keyword, const wxString& phrase) override;
    void GiveKeysBackToEditor() override;
    // Fills, shows or hides the tip after the editor's content changed.
    void UpdatePhraseTip();
    // Closes the tip and gives Enter, Up and Down back to the editor.
    void HideTip();

    // Null until the first "#".
    ShortcutPhraseTipDialog* GetTip() const { return tip_; }
    // The one-shot refresh timer, for tests that deliver its notification themselves.
    wxTimer& GetTipTimer() { return timer_; }
    int GetRefreshCount() const { return refreshCount_; }
    void SetPeriod(std::chrono::milliseconds period) { period_ = period; }

private:
    void OnContentChanged(MessageEditCtrlContentChangedEvent& event);
    void OnNoProcessKey(MessageNoProcessKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void ShowTipAtCaret();
    void PassKeysToTip(bool pass);

    wxWindow* panel_;
    MessageEditCtrl* editor_;
    ShortcutPhraseTipDialog* tip_ = nullptr;
    wxTimer timer_;
    std::chrono::milliseconds period_ = DefaultPeriod;
    int refreshCount_ = 0;
    // Whether the editor hands Enter, Up and Down on instead of acting on them.
    bool keysPassed_ = false;
};
