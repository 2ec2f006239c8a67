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

protected:
    void OnClicked() override;
    wxFont LabelFont() const override;
    void PaintBitmapAndLabel(wxDC& dc) override;

private:
    wxFont m_labelFont;

    wxDECLARE_DYNAMIC_CLASS(ShapedCheckBox);
};
