#pragma once

#include "BitmapStateButton.h"

#include <wx/colour.h>

// A check box drawn from a checked and an unchecked bitmap with its label; a click flips the
// value and sends wxEVT_CHECKBOX.
class ShapedCheckBox : public BitmapStateButton
{
public:
    // The frame around the label while the box has the focus.
    static inline const wxColour FocusFrameColour{85, 85, 85};

    ShapedCheckBox() = default;
    ShapedCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxCheckBoxNameStr);

    void SetLabelFont(const wxFont& font) { m_labelFont = font; }
    // Whether a frame around the label shows the focus.
    void SetOnFocus(bool wanted) { m_focusFrameWanted = wanted; }

protected:
    void OnClicked() override;
    wxFont LabelFont() const override;
    void PaintBitmapAndLabel(wxDC& dc) override;

private:
    void OnFocusChange(wxFocusEvent& event);

    wxFont m_labelFont;
    bool m_focusFrameWanted = false;
    bool m_focusFrameShown = false;

    wxDECLARE_DYNAMIC_CLASS(ShapedCheckBox);
    wxDECLARE_EVENT_TABLE();
};
