/*
 * Paints a bitmap through a circle and keeps presses to that circle. The base class tracks the
 * mouse and asks ShapeContains about presses and releases, while painting fills the window with
 * the parent's colour and then lays the picture over it. The radius drives both: at zero or below
 * the whole window answers and the bitmap is drawn uncut.
 */
#include "CircularBitmapButton.h"

#include "ThemeProvider.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(CircularBitmapButton, DrawnButtonBase);

wxBEGIN_EVENT_TABLE(CircularBitmapButton, DrawnButtonBase)
    EVT_PAINT(CircularBitmapButton::OnPaint)
wxEND_EVENT_TABLE()

CircularBitmapButton::CircularBitmapButton() = default;

CircularBitmapButton::CircularBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           const wxValidator& validator, const wxString& name)
{
    Create(parent, id, bitmap, pos, size, style, validator, name);
}

bool CircularBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                  const wxSize& size, long style, const wxValidator& validator,
                                  const wxString& name)
{
    if (!DrawnButtonBase::Create(parent, id, wxEmptyString, pos, size, style, validator, name))
        return false;
    SetBitmap(bitmap);
    return true;
}

void CircularBitmapButton::SetRadius(double radius)
{
    m_radius = radius;
    // Adding 0.5 before the cast rounds a positive diameter to the nearest whole number: a radius
    // of 10.3 gives 21.1, so 21.
    const int side = static_cast<int>(2 * radius + 0.5);
    SetSize(side, side);
    Refresh(true);
}

void CircularBitmapButton::SetBitmap(const wxBitmap& bitmap)
{
    m_bitmap = bitmap;
    // wx caches the best size, which here comes from the bitmap, so a new picture must drop the
    // cached one.
    InvalidateBestSize();
    Refresh();
}

bool CircularBitmapButton::ShapeContains(const wxPoint& point) const
{
    if (m_radius <= 0)
        return true;
    // Measured from the pixel's centre: with radius 10 the corner (0, 0) is 9.5 off both ways,
    // 180.5 against 100, so outside, while (10, 0) gives 90.5 and is inside.
    const double dx = point.x + 0.5 - m_radius;
    const double dy = point.y + 0.5 - m_radius;
    return dx * dx + dy * dy <= m_radius * m_radius;
}

wxSize CircularBitmapButton::DoGetBestSize() const
{
    return m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(20, 20);
}

void CircularBitmapButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    FillOutsideShape(dc);
    if (!m_bitmap.IsOk())
        return;
    // Declared after the paint DC, so it is destroyed first and its drawing is finished before the
    // buffer goes to the window.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    const wxBitmap shown = ThemeProvider::Instance()->GetBitmapForScale(m_bitmap, dc.GetContentScaleFactor());
    if (m_radius > 0)
        FillCircle(*gc, shown);
    else
        gc->DrawBitmap(shown, 0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight());
}

// A bitmap brush lays one of its pixels on each unit, so a picture of more pixels per unit is
// laid in units that small.
void CircularBitmapButton::FillCircle(wxGraphicsContext& gc, const wxBitmap& shown) const
{
    const double pixelsPerUnit = shown.GetScaleFactor();
    const double radius = m_radius * pixelsPerUnit;
    // At two pixels per unit a radius of 10 becomes a circle of 20 in units halved by this scale,
    // so it still spans 20 units of the window.
    gc.Scale(1 / pixelsPerUnit, 1 / pixelsPerUnit);
    wxGraphicsPath circle = gc.CreatePath();
    circle.AddCircle(radius, radius, radius);
    gc.SetBrush(gc.CreateBrush(wxBrush(shown)));
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.FillPath(circle);
}
