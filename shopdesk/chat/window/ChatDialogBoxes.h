#pragma once

#include <vector>

#include <wx/sharedptr.h>

class UserInputTitleNoModelDialog;
class UserTipDialog;
class wxWindow;

// The boxes the chat window's helpers keep open while the merchant works: notices and the
// answers to transfer offers. Each hides itself when done; the window then lets go of it (a
// caller still holding one keeps it).
class ChatDialogBoxes
{
public:
    explicit ChatDialogBoxes(wxWindow& parent);

    wxSharedPtr<UserTipDialog> NewTip();
    wxSharedPtr<UserInputTitleNoModelDialog> NewTransferAnswer();
    void Clear();

private:
    wxWindow& parent_;
    std::vector<wxSharedPtr<UserTipDialog>> tips_;
    std::vector<wxSharedPtr<UserInputTitleNoModelDialog>> transferAnswers_;
};
