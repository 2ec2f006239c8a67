#pragma once

#include "DrawnButtonBase.h"

#include <wx/bitmap.h>

class TextMeasurer;

// A check box drawn from a checked and an unchecked bitmap with its label; a click flips the
// value and sends wxEVT_CHECKBOX.
class ShapedCheckBox : public DrawnButtonBase
{
public:
    static constexpr int LabelSpacing = 3;

    ShapedCheckBox() = default;
    ShapedCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxCheckBoxNameStr);

    void SetBitmaps(const wxBitmap& checked, const wxBitmap& unchecked);
    void SetLabelFont(const wxFont& font) { m_labelFont = font; }
    // Whether a frame around the label shows the focus.
    void SetOnFocus(bool wanted) { m_focusFrameWanted = wanted; }
    void SetValue(bool value);
    bool GetValue() const { return m_value; }
    bool IsChecked() const { return m_value; }
    // (-1, -1) without both bitmaps.
    wxSize GetBestSizeFor(const TextMeasurer& measurer) const;

protected:
    void OnClicked() override;
    wxSize DoGetBestSize() const override;

private:
    wxFont LabelFont() const;
    void OnPaint(wxPaintEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    bool m_hasBitmaps = false;
    wxBitmap m_checked;
    wxBitmap m_unchecked;
    wxBitmap m_disabledChecked;
    wxBitmap m_disabledUnchecked;
    wxFont m_labelFont;
    bool m_focusFrameWanted = false;
    bool m_focusFrameShown = false;
    bool m_value = false;

    wxDECLARE_DYNAMIC_CLASS(ShapedCheckBox);
    wxDECLARE_EVENT_TABLE();
};
