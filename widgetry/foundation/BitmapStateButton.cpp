/*
 * Keeps a two-state button's bitmaps and value, measures it and clears its background, then leaves
 * the drawing of bitmap and label to the subclass. Without both bitmaps it has no best size and
 * paints only the background.
 */
#include "BitmapStateButton.h"

#include "DcTextMeasurer.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(BitmapStateButton, DrawnButtonBase);

wxBEGIN_EVENT_TABLE(BitmapStateButton, DrawnButtonBase)
    EVT_PAINT(BitmapStateButton::OnPaint)
wxEND_EVENT_TABLE()

void BitmapStateButton::SetBitmaps(const wxBitmap& checked, const wxBitmap& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    m_hasBitmaps = checked.IsOk() && unchecked.IsOk();
    if (!m_hasBitmaps)
        return;
    Refresh(true);
    InvalidateBestSize();
    // The cached size must be dropped first, or the old one would become the maximum. The maximum
    // stops a sizer from stretching the button.
    SetMaxSize(GetBestSize());
}

void BitmapStateButton::SetValue(bool value)
{
    m_value = value;
    Refresh(true);
}

wxSize BitmapStateButton::GetBestSizeFor(const TextMeasurer& measurer) const
{
    if (!m_hasBitmaps)
        return wxDefaultSize;
    const wxSize label = measurer.GetTextExtent(GetLabel());
    // A 16x16 bitmap and a 50x13 label give 69x20.
    return wxSize(m_checked.GetWidth() + LabelSpacing + label.x, std::max(m_checked.GetHeight(), label.y) + 4);
}

wxSize BitmapStateButton::DoGetBestSize() const
{
    wxMemoryDC dc;
    dc.SetFont(LabelFont());
    return GetBestSizeFor(DcTextMeasurer(dc));
}

void BitmapStateButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_hasBitmaps)
        PaintBitmapAndLabel(dc);
}
