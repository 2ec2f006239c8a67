#pragma once

#include "DrawnButtonBase.h"

#include <wx/bitmap.h>

class TextMeasurer;

// A two-state button drawn as a checked or an unchecked bitmap with its label beside it; what
// a press does to the value and how the pair is painted is the subclass's.
class BitmapStateButton : public DrawnButtonBase
{
public:
    static constexpr int LabelSpacing = 3;

    void SetBitmaps(const wxBitmap& checked, const wxBitmap& unchecked);
    void SetValue(bool value);
    bool GetValue() const { return m_value; }
    bool IsChecked() const { return m_value; }
    bool PressesOnEnter() const override { return false; }
    // (-1, -1) without both bitmaps.
    wxSize GetBestSizeFor(const TextMeasurer& measurer) const;

protected:
    wxSize DoGetBestSize() const override;
    // The font the label is measured and drawn in.
    virtual wxFont LabelFont() const { return GetFont(); }
    // Called on a cleared background, and only with both bitmaps.
    virtual void PaintBitmapAndLabel(wxDC& dc) = 0;
    const wxBitmap& ValueBitmap() const { return m_value ? m_checked : m_unchecked; }

private:
    void OnPaint(wxPaintEvent& event);

    bool m_hasBitmaps = false;
    wxBitmap m_checked;
    wxBitmap m_unchecked;
    bool m_value = false;

    wxDECLARE_ABSTRACT_CLASS(BitmapStateButton);
    wxDECLARE_EVENT_TABLE();
};
