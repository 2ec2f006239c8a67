/*
 * Paints a button from one image per state, then centred text and a focus mark on top. SetSharp
 * turns a bitmap into a region that ShapeContains and OnPaint share, so the hit area and the drawn
 * area agree. While no shape is set, the button is a plain rectangle.
 */
#include "ImageButton.h"

#include "ScaledBitmap.h"

#include <wx/dcbuffer.h>

wxIMPLEMENT_DYNAMIC_CLASS(ImageButton, DrawnButtonBase);

wxBEGIN_EVENT_TABLE(ImageButton, DrawnButtonBase)
    EVT_PAINT(ImageButton::OnPaint)
    EVT_SIZE(ImageButton::OnSize)
wxEND_EVENT_TABLE()

ImageButton::ImageButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, label, pos, size, style, validator, name);
}

void ImageButton::SetImageNormal(const wxBitmap& image)
{
    m_images[NormalImage] = image;
    if (image.IsOk())
        SetMinSize(image.GetSize());
}

void ImageButton::Check(bool checked)
{
    m_checked = checked;
    Refresh(true);
}

void ImageButton::SetSharp(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return;
    wxImage image = bitmap.ConvertToImage();
    // Must be set before the conversion to wxBitmap, because the region is built from that
    // bitmap's mask.
    image.SetMaskColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    const wxBitmap masked(image);
    wxRegion region(masked);
    const wxRect box = region.GetBox();
    // Image and region shift together: a box at (3, 2) of 40x20 gives the origin (-3, -2), a
    // region starting at (0, 0) and a minimum size of 40x20.
    m_imageOrigin = wxPoint(-box.x, -box.y);
    region.Offset(-box.x, -box.y);
    m_shape = region;
    SetMinSize(box.GetSize());
    Refresh(true);
}

bool ImageButton::ShapeContains(const wxPoint& point) const
{
    return m_shape.IsEmpty() || m_shape.Contains(point) == wxInRegion;
}

const wxBitmap& ImageButton::CurrentImage() const
{
    // The first match wins, so a checked button under the pointer shows the hover image, not the
    // checked one.
    if (!IsEnabled())
        return m_images[DisabledImage];
    if (IsPressed())
        return m_images[PressedImage];
    if (IsHovered())
        return m_images[HoverImage];
    if (m_checked)
        return m_images[CheckedImage];
    return m_images[NormalImage];
}

void ImageButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    FillOutsideShape(dc);
    const wxBitmap& image = CurrentImage();
    if (!image.IsOk())
        return;
    if (!m_shape.IsEmpty())
        dc.SetDeviceClippingRegion(m_shape);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    if (m_shape.IsEmpty())
        dc.Clear();
    ScaledBitmap::Draw(dc, image, m_imageOrigin, false);
    const wxSize client = GetClientSize();
    if (!m_text.empty())
    {
        if (m_textFont.IsOk())
            dc.SetFont(m_textFont);
        if (m_textColour.IsOk())
            dc.SetTextForeground(m_textColour);
        const wxSize text = dc.GetTextExtent(m_text);
        dc.DrawText(m_text, (client.x - text.x) / 2, (client.y - text.y) / 2);
    }
    DrawFocusMark(dc, wxRect(client).Deflate(1), m_textColour);
}

void ImageButton::OnSize(wxSizeEvent& event)
{
    // The text is centred in the client area, so a new size moves it.
    Refresh(true);
    event.Skip();
}
