#pragma once

#include "BitmapStateButton.h"

// A radio button drawn from a checked and an unchecked bitmap. A press checks it and sends
// wxEVT_RADIOBUTTON with value 1 every time; the owner unchecks the others with SetValue.
class ShapedRadioButton : public BitmapStateButton
{
public:
    ShapedRadioButton() = default;
    ShapedRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxRadioButtonNameStr);

protected:
    bool OnPressed() override;
    void PaintBitmapAndLabel(wxDC& dc) override;

private:
    wxDECLARE_DYNAMIC_CLASS(ShapedRadioButton);
};
