/*
 * Shows one of several state pictures as a button and, with shaped hits on, takes clicks only
 * where the normal picture is not fully transparent. SetBitmaps stores the pictures and has
 * SetShape copy the normal one's pixels, which IsOpaqueAt later reads. HitTest filters a click
 * through these, sends the button event and then switches to the pressed picture.
 */
#include "ShapedBitmapButton.h"

#include "ScaledBitmap.h"

#include <wx/dcclient.h>
#include <wx/rawbmp.h>

wxIMPLEMENT_DYNAMIC_CLASS(ShapedBitmapButton, wxWindow);

wxBEGIN_EVENT_TABLE(ShapedBitmapButton, wxWindow)
    EVT_LEFT_DOWN(ShapedBitmapButton::OnLeftDown)
    EVT_LEFT_DCLICK(ShapedBitmapButton::OnLeftDown)
    EVT_LEFT_UP(ShapedBitmapButton::OnLeftUp)
    EVT_PAINT(ShapedBitmapButton::OnPaint)
    EVT_ERASE_BACKGROUND(ShapedBitmapButton::OnEraseBackground)
    EVT_SET_FOCUS(ShapedBitmapButton::OnFocus)
    EVT_KILL_FOCUS(ShapedBitmapButton::OnFocus)
wxEND_EVENT_TABLE()

ShapedBitmapButton::ShapedBitmapButton(wxWindow* parent, const wxString&, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long, const wxString&)
{
    if (wxWindow::Create(parent, id, pos, size, 0) && parent)
        SetBackgroundColour(parent->GetBackgroundColour());
}

void ShapedBitmapButton::SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                                    const wxBitmap& disabled)
{
    // The order must match the BUTTON_STATUS values, which index this array.
    m_bitmaps = {normal, hover, pressed, disabled};
    m_hasBitmap = normal.IsOk();
    Refresh(true);
    if (!m_hasBitmap)
        return;
    m_status = BUTTON_STATUS_NORMAL;
    if (m_shapedHit)
        SetShape(normal);
}

bool ShapedBitmapButton::Enable(bool enable)
{
    // Only the flag changes: wxWidgets still sees an enabled window, and HitTest turns the clicks
    // away. The answer is true even when nothing changed.
    m_clickEnabled = enable;
    return true;
}

bool ShapedBitmapButton::SetShape(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk() || !bitmap.HasAlpha() || bitmap.GetDepth() != 32)
        return false;
    // The pixel access needs a non-const bitmap, hence the copy.
    wxBitmap copy(bitmap);
    wxAlphaPixelData data(copy);
    if (!data)
        return false;
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(bitmap.GetWidth()) * bitmap.GetHeight() * 4);
    wxAlphaPixelData::Iterator row(data);
    // Rows advance through OffsetY because a stored row may be longer than the picture is wide.
    for (int y = 0; y < bitmap.GetHeight(); ++y, row.OffsetY(data, 1))
    {
        wxAlphaPixelData::Iterator pixel = row;
        for (int x = 0; x < bitmap.GetWidth(); ++x, ++pixel)
            pixels.insert(pixels.end(), {pixel.Red(), pixel.Green(), pixel.Blue(), pixel.Alpha()});
    }
    // Swapped in only when complete, so an earlier failure leaves the previous shape whole.
    m_shapePixels.swap(pixels);
    m_shapeWidth = bitmap.GetWidth();
    return true;
}

bool ShapedBitmapButton::IsOpaqueAt(const wxPoint& point) const
{
    // An x beyond the width would land in the next row, so it is refused here; a y too far down is
    // caught by the size check below.
    if (point.x < 0 || point.y < 0 || point.x >= m_shapeWidth)
        return false;
    // Four bytes a pixel with alpha last: at width 10, point (2,1) reads byte (10 + 2) * 4 + 3 =
    // 51.
    const size_t index = (static_cast<size_t>(point.y) * m_shapeWidth + point.x) * 4 + 3;
    return index < m_shapePixels.size() && m_shapePixels[index] != 0;
}

int ShapedBitmapButton::HitTest(wxMouseEvent& event)
{
    if (!m_clickEnabled || !wxRect(GetClientSize()).Contains(event.GetPosition()))
        return -1;
    if (m_shapedHit && !IsOpaqueAt(event.GetPosition()))
        return -1;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // The handler runs to its end before the status changes, so it still meets the old picture.
    HandleWindowEvent(click);
    if (m_bitmaps[BUTTON_STATUS_PRESSED].IsOk())
        m_status = BUTTON_STATUS_PRESSED;
    Refresh(true);
    return 1;
}

wxSize ShapedBitmapButton::DoGetBestSize() const
{
    return m_bitmaps[BUTTON_STATUS_NORMAL].IsOk() ? m_bitmaps[BUTTON_STATUS_NORMAL].GetSize() : wxDefaultSize;
}

void ShapedBitmapButton::OnPaint(wxPaintEvent&)
{
    // Created even when nothing is drawn, because on Windows the area otherwise stays invalid and
    // paint events keep coming.
    wxPaintDC dc(this);
    if (!m_hasBitmap || m_status == BUTTON_STATUS_NONE)
        return;
    const wxBitmap& bitmap = m_bitmaps[m_status];
    if (bitmap.IsOk())
        ScaledBitmap::Draw(dc, bitmap, 0, 0, false);
}

void ShapedBitmapButton::OnEraseBackground(wxEraseEvent& event)
{
    // Skipping lets the default erase run; without it the event counts as handled and the old
    // pixels stay.
    if (m_eraseBackground)
        event.Skip();
}
