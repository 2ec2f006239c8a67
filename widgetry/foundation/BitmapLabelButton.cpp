/*
 * Connects a window to the renderer that lays out and paints its bitmaps and label. The setters
 * hand their values to the renderer and, where the size may change, drop the cached best size so
 * that the next layout measures again. Mouse, paint and erase events arrive through private
 * handlers that call virtual ones, which a subclass can replace.
 */
#include "BitmapLabelButton.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(BitmapLabelButton, wxWindow);

wxBEGIN_EVENT_TABLE(BitmapLabelButton, wxWindow)
    EVT_LEFT_DOWN(BitmapLabelButton::OnMouseLeftDown)
    EVT_PAINT(BitmapLabelButton::OnPaint)
    EVT_ERASE_BACKGROUND(BitmapLabelButton::OnEraseBackground)
wxEND_EVENT_TABLE()

BitmapLabelButton::BitmapLabelButton() : m_render(this, wxEmptyString) {}

// The renderer gets the window pointer before the window exists, and only keeps it until a
// measurement needs the font.
BitmapLabelButton::BitmapLabelButton(wxWindow* parent, const wxString& label, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString&)
    : m_render(this, label)
{
    wxWindow::Create(parent, id, pos, size, style);
}

void BitmapLabelButton::SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                                   const wxBitmap& disabled)
{
    m_render.SetBitmaps(normal, hover, pressed, disabled);
    Refresh(true);
    InvalidateBestSize();
}

void BitmapLabelButton::SetLabel(const wxString& label)
{
    m_render.SetLabel(label);
    InvalidateBestSize();
}

void BitmapLabelButton::SetMargin(int left, int top, int right, int bottom)
{
    m_render.SetMargin(left, top, right, bottom);
    InvalidateBestSize();
}

void BitmapLabelButton::SetLabelOrientation(wxOrientation orientation)
{
    m_render.SetLabelOrientation(orientation);
    InvalidateBestSize();
}

void BitmapLabelButton::SetLabelSpacing(int spacing)
{
    m_render.SetLabelSpacing(spacing);
    InvalidateBestSize();
}

void BitmapLabelButton::SetLabelDirection(wxDirection direction)
{
    m_render.SetLabelDirection(direction);
    InvalidateBestSize();
}

void BitmapLabelButton::SetLabelFont(const wxFont& font)
{
    m_render.SetLabelFont(font);
    Refresh(true);
    InvalidateBestSize();
}

// Colours do not affect the layout, so a repaint is enough and the best size stays valid.
void BitmapLabelButton::SetLabelColor(const wxColour& normal, const wxColour& hover, const wxColour& pressed,
                                      const wxColour& disabled)
{
    m_render.SetLabelColor(normal, hover, pressed, disabled);
    Refresh(true);
}

void BitmapLabelButton::DoMouseLeftDown(wxMouseEvent& event)
{
    HitTest(event);
}

void BitmapLabelButton::DoPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The positions come from the last layout, which a window without a sizer never ran.
    m_render.DoGetBestSize();
    m_render.DoPaint(dc);
}

void BitmapLabelButton::DoEraseBackground(wxEraseEvent& event)
{
    // Skipping the event passes it on to the default erasing; with the flag off it ends here and
    // nothing is erased.
    if (m_skipErase)
        event.Skip();
}

int BitmapLabelButton::HitTest(wxMouseEvent& event)
{
    if (!wxRect(GetClientSize()).Contains(event.GetPosition()))
        return -1;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // The handler runs to its end before the pressed state is set, so a status it sets on this
    // button is replaced by the pressed one.
    HandleWindowEvent(click);
    SetStatus(BUTTON_STATUS_PRESSED);
    Refresh(true);
    return 1;
}
