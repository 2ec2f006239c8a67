#pragma once

#include "DrawnButtonBase.h"

#include <wx/bitmap.h>

class TextMeasurer;

// A radio button drawn from a checked and an unchecked bitmap. A press checks it and sends
// wxEVT_RADIOBUTTON with value 1 every time; the owner unchecks the others with SetValue.
class ShapedRadioButton : public DrawnButtonBase
{
public:
    static constexpr int LabelSpacing = 3;

    ShapedRadioButton() = default;
    ShapedRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxRadioButtonNameStr);

    void SetBitmaps(const wxBitmap& checked, const wxBitmap& unchecked);
    void SetValue(bool value);
    bool GetValue() const { return m_checked; }
    bool IsChecked() const { return m_checked; }
    wxSize GetBestSizeFor(const TextMeasurer& measurer) const;

protected:
    bool OnPressed() override;
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    bool m_hasBitmaps = false;
    bool m_checked = false;
    wxBitmap m_checkedBitmap;
    wxBitmap m_uncheckedBitmap;
    bool m_focused = false;

    wxDECLARE_DYNAMIC_CLASS(ShapedRadioButton);
    wxDECLARE_EVENT_TABLE();
};
