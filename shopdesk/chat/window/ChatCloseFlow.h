#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

class ChatConversations;
class IChatWindow;
class INavigationColumn;
class UserTipDialog;
class wxTimer;

// The questions before conversations close: all of them with the window (two or more rows,
// or a file still uploading), the current one on Escape, one row's close button while its
// file uploads. One question box at a time; the window may end it from outside.
class ChatCloseFlow
{
public:
    // Runs a question box and answers its button; tests answer without a modal loop.
    using QuestionRunner = std::function<int(UserTipDialog& tip, const wxString& html)>;
    // The answer of a question ended from outside.
    static constexpr int QuestionGone = -1;

    ChatCloseFlow(IChatWindow& window, ChatConversations& conversations, INavigationColumn& navigation,
                  wxTimer& tipTimer);

    void ConfirmCloseAll();
    bool CloseCurrentOnEscape();
    // The Escape key closes the conversation on screen when the merchant chose so; false
    // when the key was not for the close.
    bool HandleEscapeKey();
    void CloseConversationRow(int row);
    // True when a question was on screen.
    bool EndOpenQuestion();
    void SetQuestionRunner(QuestionRunner runner) { questionRunner_ = std::move(runner); }

private:
    int AskQuestion(const wxString& html, const wxSize& size, bool twoButtons);
    wxString CloseAllQuestion(int rows, bool uploading) const;
    IChatWindow& window_;
    ChatConversations& conversations_;
    INavigationColumn& navigation_;
    wxTimer& tipTimer_;
    UserTipDialog* modalTip_ = nullptr;
    QuestionRunner questionRunner_;
};
