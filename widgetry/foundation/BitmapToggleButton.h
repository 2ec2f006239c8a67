/*
 * Declares a toggle button that holds its value and two bitmaps. User clicks come in through
 * OnClicked, while code sets the state through SetValue, and both end in the same repaint.
 */
#pragma once

#include "DrawnButtonBase.h"

#include <wx/bitmap.h>

// A toggle button showing its own bitmap while it is on and its normal bitmap otherwise; a
// click flips the value and sends wxEVT_TOGGLEBUTTON.
class BitmapToggleButton : public DrawnButtonBase
{
public:
    // Leaves the window uncreated; Create must follow before it is used.
    BitmapToggleButton() = default;
    BitmapToggleButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator, const wxString& name = wxCheckBoxNameStr);

    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxCheckBoxNameStr);

    // Repaints but sends no event, so a handler may call it without setting off another toggle.
    void SetValue(bool value);
    bool GetValue() const { return m_value; }
    void SetBitmapLabel(const wxBitmap& bitmap);
    wxBitmap GetBitmapLabel() const { return m_bitmap; }
    // Neither repaints nor changes the best size; it shows from the next paint while the value is
    // on.
    void SetBitmapChecked(const wxBitmap& bitmap) { m_checkedBitmap = bitmap; }
    wxBitmap GetBitmapChecked() const { return m_checkedBitmap; }

protected:
    void OnClicked() override;
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_checkedBitmap;
    wxBitmap m_bitmap;
    bool m_value = false;

    wxDECLARE_DYNAMIC_CLASS(BitmapToggleButton);
    wxDECLARE_EVENT_TABLE();
};
