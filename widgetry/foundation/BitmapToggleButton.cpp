/*
 * Implements a bitmap button that flips between on and off. A click reaches OnClicked, which
 * changes the value, repaints and then reports it; painting picks the bitmap from the value.
 */
#include "BitmapToggleButton.h"

#include "ScaledBitmap.h"

#include <wx/dcbuffer.h>
#include <wx/tglbtn.h>

wxIMPLEMENT_DYNAMIC_CLASS(BitmapToggleButton, DrawnButtonBase);

wxBEGIN_EVENT_TABLE(BitmapToggleButton, DrawnButtonBase)
    EVT_PAINT(BitmapToggleButton::OnPaint)
wxEND_EVENT_TABLE()

BitmapToggleButton::BitmapToggleButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                       const wxSize& size, long style, const wxValidator& validator,
                                       const wxString& name)
{
    Create(parent, id, bitmap, pos, size, style, validator, name);
}

bool BitmapToggleButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    if (!DrawnButtonBase::Create(parent, id, wxEmptyString, pos, size, style, validator, name))
        return false;
    if (bitmap.IsOk())
        SetBitmapLabel(bitmap);
    // Comes after the bitmap is set, because a side left at -1 is filled from the best size, which
    // is the bitmap's.
    if (size.x == -1 || size.y == -1)
        SetInitialSize(size);
    return true;
}

void BitmapToggleButton::SetValue(bool value)
{
    m_value = value;
    Refresh();
}

void BitmapToggleButton::SetBitmapLabel(const wxBitmap& bitmap)
{
    m_bitmap = bitmap;
    InvalidateBestSize();
    Refresh();
}

void BitmapToggleButton::OnClicked()
{
    SetValue(!m_value);
    // Sent after the flip, so a handler reading GetValue sees the same new state as the event
    // carries.
    SendCommand(wxEVT_TOGGLEBUTTON, m_value ? 1 : 0);
}

wxSize BitmapToggleButton::DoGetBestSize() const
{
    // Only the normal bitmap counts for the size; 16x16 keeps a button without one visible.
    return m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(16, 16);
}

void BitmapToggleButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    FillOutsideShape(dc);
    const wxSize client = GetClientSize();
    // The checked bitmap starts at the top left corner, while the normal one is centred. Without a
    // checked bitmap the normal one stands for both states.
    if (m_value && m_checkedBitmap.IsOk())
        ScaledBitmap::Draw(dc, m_checkedBitmap, 0, 0, true);
    else if (m_bitmap.IsOk())
        ScaledBitmap::Draw(dc, m_bitmap, (client.x - m_bitmap.GetWidth()) / 2, (client.y - m_bitmap.GetHeight()) / 2,
                           true);
    DrawFocusMark(dc, wxRect(client), FocusMarkColour);
}
