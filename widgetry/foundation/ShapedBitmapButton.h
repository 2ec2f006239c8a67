#pragma once

#include "ButtonStatus.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/window.h>

#include <vector>

// Four state bitmaps; while the shaped hit is on, a press counts only on the opaque pixels of
// the normal bitmap. Presses count only after Enable(true).
class ShapedBitmapButton : public wxWindow
{
public:
    ShapedBitmapButton() = default;
    ShapedBitmapButton(wxWindow* parent, const wxString& label, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = wxButtonNameStr);

    void SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed, const wxBitmap& disabled);
    // For callers that route presses from elsewhere (an event filter).
    int ProcessMouseLeftDown(wxMouseEvent& event) { return HitTest(event); }
    void EnableShapedHit(bool enable) { m_shapedHit = enable; }
    void EnabelEraseBackground(bool enable) { m_eraseBackground = enable; }
    void SetButtonStatus(BUTTON_STATUS status) { m_status = status; }
    BUTTON_STATUS GetButtonStatus() const { return m_status; }
    void SetFocusAcceptable(bool accept) { m_acceptsFocus = accept; }

    bool AcceptsFocus() const override { return m_acceptsFocus; }
    // Only switches clicks on or off; the window itself stays enabled.
    bool Enable(bool enable = true) override;

protected:
    // False unless the bitmap has 32 bits with alpha; the shape buffer then stays as it was.
    bool SetShape(const wxBitmap& bitmap);
    using wxWindow::HitTest;
    int HitTest(wxMouseEvent& event);
    wxSize DoGetBestSize() const override;

private:
    bool IsOpaqueAt(const wxPoint& point) const;
    void OnLeftDown(wxMouseEvent& event) { HitTest(event); }
    void OnLeftUp(wxMouseEvent&) { m_status = BUTTON_STATUS_NORMAL; }
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnFocus(wxFocusEvent& event) { event.Skip(); }

    bool m_hasBitmap = false;
    ButtonStatusValues<wxBitmap> m_bitmaps;
    BUTTON_STATUS m_status = BUTTON_STATUS_NONE;
    // Rows from the top, 4 bytes a pixel with alpha fourth.
    std::vector<unsigned char> m_shapePixels;
    int m_shapeWidth = 0;
    bool m_shapedHit = true;
    bool m_eraseBackground = false;
    bool m_acceptsFocus = true;
    bool m_clickEnabled = false;

    wxDECLARE_DYNAMIC_CLASS(ShapedBitmapButton);
    wxDECLARE_EVENT_TABLE();
};
