#pragma once

#include <wx/weakref.h>

class HttpTranscationDelegate;
class IMsg;
class SearchContactDialog;
class UiUpdateBase;
class wxWindow;

// The chat window's contact search: the dialog is made on the first request and shown again
// on each later one; search answers reach it only while it is open.
class ChatContactSearch
{
public:
    ChatContactSearch(wxWindow* parent, UiUpdateBase* owner, HttpTranscationDelegate* builder);

    void Show();
    void OnAnswer(IMsg* answer);
    // Null before the first request, and once the window took the dialog with it.
    SearchContactDialog* GetDialog() const { return dialog_; }

private:
    wxWindow* parent_;
    UiUpdateBase* owner_;
    HttpTranscationDelegate* builder_;
    wxWeakRef<SearchContactDialog> dialog_;
};
