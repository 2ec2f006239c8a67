/*
 * Paints a button from one of five pictures, chosen by its current state. The base class supplies
 * the state queries; OnPaint asks CurrentBitmapIndex for a picture and falls back when that one is
 * not set.
 */
#include "HoverableBitmapButton.h"

#include "ScaledBitmap.h"

#include <wx/dcbuffer.h>

wxIMPLEMENT_DYNAMIC_CLASS(HoverableBitmapButton, NonRectangularButton);

wxBEGIN_EVENT_TABLE(HoverableBitmapButton, NonRectangularButton)
    EVT_PAINT(HoverableBitmapButton::OnPaint)
wxEND_EVENT_TABLE()

HoverableBitmapButton::HoverableBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             const wxValidator& validator, const wxString& name)
{
    Create(parent, id, label, pos, size, style, validator, name);
}

void HoverableBitmapButton::SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& focus,
                                       const wxBitmap& pressed, const wxBitmap& disabled)
{
    // This order must match the index constants used by CurrentBitmapIndex. Nothing is repainted
    // here, so new pictures show at the next paint.
    m_bitmaps = {normal, hover, focus, pressed, disabled};
}

// The order of the tests is the priority: a button both hovered and pressed shows the pressed
// picture, and a disabled one ignores the rest.
int HoverableBitmapButton::CurrentBitmapIndex() const
{
    if (!IsEnabled())
        return DisabledBitmap;
    if (IsPressed())
        return PressedBitmap;
    if (ShowsFocus())
        return FocusBitmap;
    if (IsHovered())
        return HoverBitmap;
    return NormalBitmap;
}

void HoverableBitmapButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxBitmap* bitmap = &m_bitmaps[CurrentBitmapIndex()];
    if (!bitmap->IsOk())
        bitmap = &m_bitmaps[NormalBitmap];
    if (bitmap->IsOk())
        ScaledBitmap::Draw(dc, *bitmap, 0, 0, false);
    else
    {
        // With no normal picture either, the buffer still needs filling, so it becomes white.
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(wxRect(GetClientSize()));
    }
    // A button without a focus picture shows the focus as the others do.
    if (!m_bitmaps[FocusBitmap].IsOk())
        DrawFocusMark(dc, wxRect(GetClientSize()), FocusMarkColour);
}
