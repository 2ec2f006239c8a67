#pragma once

#include <wx/window.h>

class CustomTextCtrl;

// A plain window hosting one CustomTextCtrl that a derived class creates in InitSubControl.
class TextControlWindow : public wxWindow
{
public:
    TextControlWindow() = default;
    TextControlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);

    void SetTextFont(const wxFont& font);
    void SetValue(const wxString& value);
    // The entered text; "" while the hint stands in for it.
    wxString GetValue() const;
    virtual bool SetHint(const wxString& hint);
    virtual wxString GetHint() const;
    bool IsHintShown() const;
    void SetHintColor(const wxColour& colour);
    virtual void SetTextForegroundColour(const wxColour& colour, bool remember);
    virtual void SetTextBackgroundColour(const wxColour& colour);
    virtual void InitSubControl(long style);

protected:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);

    CustomTextCtrl* m_entry = nullptr;

private:
    void OnSetFocus(wxFocusEvent& event);

    wxDECLARE_DYNAMIC_CLASS(TextControlWindow);
    wxDECLARE_EVENT_TABLE();
};
