#pragma once

#include <wx/string.h>

class UiUpdateBase;

// What the header and the navigation column ask of the chat window that holds them. Their
// traffic never leaves the window, so it goes through here and not over the process-wide bus.
class IChatWindowLink
{
public:
    virtual ~IChatWindowLink() = default;

    // Where the answers to the parts' own requests go.
    virtual UiUpdateBase& AnswerTarget() = 0;
    // The header's contact search: its text changed, or the field took the keyboard (the hint
    // still shown means nothing was typed yet).
    virtual void ContactSearchTyped(const wxString& text, bool hintShown) = 0;
    virtual bool IsContactSearchFocused() const = 0;
    virtual void ShowContactSearch() = 0;
    // Every panel sends with the key the merchant chose.
    virtual void ApplyEnterModeFlag() = 0;
    virtual void ReportServedCount() = 0;
    // The row's close button: asks first while the conversation uploads a file.
    virtual void CloseConversationRow(int row) = 0;
    // Back to the empty state, in the window and in the column.
    virtual void LastConversationGone() = 0;
};
