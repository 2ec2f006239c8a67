/*
 * Caps text length, through the control itself or through a text event handler.
 */
#include "settings/TextLimit.h"

#include <wx/textctrl.h>

void TextLimit::Apply(wxTextCtrl* text, unsigned long limit)
{
    if (!text->IsMultiLine())
    {
        text->SetMaxLength(limit);
        return;
    }
    text->Bind(wxEVT_TEXT, [text, limit](wxCommandEvent& event) {
        event.Skip();
        const wxString value = text->GetValue();
        if (value.length() <= limit)
            return;
        // ChangeValue sends no text event, so the handler does not trigger itself.
        text->ChangeValue(value.Left(limit));
        text->SetInsertionPointEnd();
    });
}
