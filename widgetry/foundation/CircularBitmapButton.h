#pragma once

#include "DrawnButtonBase.h"

#include <wx/bitmap.h>

class wxGraphicsContext;

// A bitmap button cut to a circle: painted inside it and clicked only inside it.
class CircularBitmapButton : public DrawnButtonBase
{
public:
    CircularBitmapButton();
    CircularBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                         const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);

    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxButtonNameStr);

    // The window becomes 2r + 0.5 square (truncated) and round; r <= 0 drops the circle.
    void SetRadius(double radius);
    void SetBitmap(const wxBitmap& bitmap);
    wxBitmap GetBitmap() const { return m_bitmap; }

protected:
    bool ShapeContains(const wxPoint& point) const override;
    void OnClicked() override { SendCommand(wxEVT_BUTTON, 0); }
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void FillCircle(wxGraphicsContext& gc, const wxBitmap& shown) const;

    wxBitmap m_bitmap;
    // The constructors' radius of 10 is set before the window exists, so it neither sizes nor
    // clips: only a later SetRadius does.
    double m_radius = 0;

    wxDECLARE_DYNAMIC_CLASS(CircularBitmapButton);
    wxDECLARE_EVENT_TABLE();
};
