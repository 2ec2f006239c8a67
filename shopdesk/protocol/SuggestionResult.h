#pragma once

#include <wx/weakref.h>
#include <wx/window.h>

#include "protocol/EnvelopeOnlyResult.h"

// The answer to a feedback, with the feedback dialog that sent it. The dialog may close
// before the answer comes: the reference then reads null.
class SuggestionResult : public EnvelopeOnlyResult
{
public:
    explicit SuggestionResult(wxWindow* dialog = nullptr) : dialog_(dialog) {}

    wxWindow* GetDialog() const { return dialog_; }

private:
    wxWeakRef<wxWindow> dialog_;
};
