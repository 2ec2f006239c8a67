/*
 * Answers modal dialogs from a 10 ms timer, which keeps firing while a dialog's own event loop
 * blocks the caller. Actions must therefore be queued before the call that opens the dialog. Each
 * tick that finds a modal dialog notes its text, then uses up one action.
 */
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "../../delegates/gui/AnswerRecorder.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/WebPage.h"

// Ends the modal dialogs of a case one after the other, each with its own action, and notes
// what each one showed: a message box's line or page text, an input dialog's title.
class ModalScript
{
public:
    using Action = std::function<int(wxDialog&)>;

    ModalScript() { timer_.Bind(wxEVT_TIMER, &ModalScript::OnTimer, this); }

    void Then(Action action)
    {
        actions_.push_back(std::move(action));
        if (!timer_.IsRunning())
            timer_.Start(10);
    }
    void ThenAnswer(int answer)
    {
        Then([answer](wxDialog&) { return answer; });
    }

    std::vector<wxString> seen;

private:
    static wxString TextOf(wxDialog& dialog)
    {
        // A tip without a message page has a plain label. Page text may arrive late, so it is
        // polled for up to 20 seconds and stays empty if none comes.
        if (auto* tip = dynamic_cast<UserTipDialog*>(&dialog))
        {
            if (!tip->GetMessagePage())
                return tip->m_plainText->GetLabelText();
            wxString text;
            PumpUntil([&] {
                return tip->GetMessagePage()->RunScript("document.body ? document.body.innerText : ''", &text) &&
                       !text.empty();
            }, std::chrono::seconds(20));
            return text;
        }
        return dialog.GetTitle();
    }

    void OnTimer(wxTimerEvent&)
    {
        // Reading a page's text pumps events, so a tick can arrive inside another; busy_ stops it
        // from spending the next action on the same dialog.
        if (busy_ || actions_.empty())
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = wxDynamicCast(window, wxDialog);
            if (!dialog || !dialog->IsModal())
                continue;
            busy_ = true;
            seen.push_back(TextOf(*dialog));
            const Action action = actions_.front();
            actions_.pop_front();
            const int answer = action(*dialog);
            // An action returning 0 leaves the dialog open, and the next action then gets it. One
            // that closed the dialog itself is not ended twice.
            if (answer != 0 && dialog->IsModal())
                dialog->EndModal(answer);
            busy_ = false;
            return;
        }
    }

    std::deque<Action> actions_;
    wxTimer timer_;
    bool busy_ = false;
};
