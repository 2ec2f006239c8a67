#pragma once

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>

class CustomTextCtrl;
class wxWindow;

// The placeholder state of one CustomTextCtrl. Its handlers are bound on the control, so they
// run before the control's own table; they are unbound again when the data goes, since the
// control outlives a removed hint.
class TextEntryHintData
{
public:
    TextEntryHintData(CustomTextCtrl* entry, wxWindow* window);
    ~TextEntryHintData();
    TextEntryHintData(const TextEntryHintData&) = delete;
    TextEntryHintData& operator=(const TextEntryHintData&) = delete;

    void SetHint(const wxString& hint) { m_hint = hint; }
    const wxString& GetHint() const { return m_hint; }
    void SetHintColour(const wxColour& colour) { m_hintColour = colour; }
    void SetNormalTextColour(const wxColour& colour) { m_normalTextColour = colour; }
    bool IsHintShown() const { return m_hintShown; }
    void SetHintShown(bool shown) { m_hintShown = shown; }
    void SetText(const wxString& text) { m_text = text; }
    const wxString& GetText() const { return m_text; }

    void ShowHintIfAppropriate();
    void RestoreNormalTextColour();

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnText(wxCommandEvent& event);

    CustomTextCtrl* m_entry;
    wxWindow* m_window;
    wxColour m_normalTextColour;
    wxString m_hint;
    wxString m_text;
    wxColour m_hintColour;
    bool m_hintShown = false;
};
