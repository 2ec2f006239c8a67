#pragma once

#include "dialogs/SuggestionDialogGui.h"

class HttpTranscationDelegate;
class IMsg;

// The modal form in which a merchant sends a feature suggestion and a way to be contacted.
// It hands both to the request builder its opener gives it and waits with its buttons off;
// the answer comes back through the chat window, which passes it to `TakeAnswer`: a saved
// suggestion ends the form with OK, a failure shows the reason and gives the buttons back.
class SuggestionDialog : public SuggestionDialogGui
{
public:
    static constexpr unsigned int SuggestionLimit = 255;
    static constexpr unsigned long ContactLimit = 100;

    explicit SuggestionDialog(wxWindow* parent);

    // Not owned; without one a submit sends nothing.
    void SetRequestBuilder(HttpTranscationDelegate* builder) { builder_ = builder; }
    void ShowSaveFailed();

    // The answer to a feedback request: reaches the form that sent it only while that form
    // still exists and is not on its way out.
    static void TakeAnswer(IMsg* answer);

protected:
    void OnMouseEvents(wxMouseEvent& event) override;
    void OnSubmit(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    void ApplyLook();
    void StyleEditor();
    void StyleButtons();
    void Refuse(const wxString& text, wxWindow* focus);
    void ShowError(const wxString& text);
    void EnableButtons(bool enable);
    void EndWith(int result);

    HttpTranscationDelegate* builder_ = nullptr;
};
