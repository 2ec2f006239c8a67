#pragma once

#include <wx/textctrl.h>

class TextEntryHintData;

// A borderless text entry with a placeholder in a colour of the caller's choice, meant to sit
// inside a composite control: its text events reach the owner under the owner's id.
class CustomTextCtrl : public wxTextCtrl
{
public:
    CustomTextCtrl(wxWindow* parent, const wxString& value, int style);
    ~CustomTextCtrl() override;

    bool SetHint(const wxString& hint) override;
    wxString GetHint() const override;
    void SetHintColor(const wxColour& colour);
    bool IsHintShown() const;
    bool SetForegroundColour(const wxColour& colour, bool remember);
    using wxTextCtrl::SetForegroundColour;
    void ChangeValue(const wxString& value) override;
    void DoTextEntryBaseSetValue(const wxString& value, int flags);
    wxWindow* GetMainWindowOfCompositeControl() override { return m_owner; }

private:
    void OnText(wxCommandEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);

    wxWindow* m_owner;
    TextEntryHintData* m_hintData = nullptr;

    wxDECLARE_EVENT_TABLE();
};
