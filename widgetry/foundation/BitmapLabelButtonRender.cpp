/*
 * Lays out and paints a bitmap with a label on one of its four sides. DoGetBestSize measures the
 * label, stores where both parts go and returns their joint size with margins; DoPaint then draws
 * at the stored positions. A change of label, font, margin, spacing, direction or normal bitmap
 * therefore needs a new DoGetBestSize before the next paint. One routine computes the horizontal
 * case, and the vertical case reuses it with the axes swapped.
 */
#include "BitmapLabelButtonRender.h"

#include "DcTextMeasurer.h"
#include "ScaledBitmap.h"

#include <wx/dcmemory.h>
#include <wx/window.h>

#include <algorithm>

namespace
{
wxSize BitmapLabelSwapped(const wxSize& size)
{
    return wxSize(size.y, size.x);
}

wxPoint BitmapLabelSwapped(const wxPoint& point)
{
    return wxPoint(point.y, point.x);
}
}

BitmapLabelButtonRender::BitmapLabelButtonRender(wxWindow* window, const wxString& label)
    : m_window(window), m_label(label)
{
}

void BitmapLabelButtonRender::SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                                         const wxBitmap& disabled)
{
    m_bitmaps = {normal, hover, pressed, disabled};
    // Only the normal bitmap decides whether anything is painted; a missing bitmap for another
    // state just leaves the picture out in that state.
    m_hasBitmap = normal.IsOk();
    if (m_hasBitmap)
        m_status = BUTTON_STATUS_NORMAL;
}

void BitmapLabelButtonRender::SetLabelColor(const wxColour& normal, const wxColour& hover, const wxColour& pressed,
                                            const wxColour& disabled)
{
    m_labelColours = {normal, hover, pressed, disabled};
}

void BitmapLabelButtonRender::SetMargin(int left, int top, int right, int bottom)
{
    m_leftMargin = left;
    m_topMargin = top;
    m_rightMargin = right;
    m_bottomMargin = bottom;
}

void BitmapLabelButtonRender::GetMargins(int& left, int& top, int& right, int& bottom) const
{
    left = m_leftMargin;
    top = m_topMargin;
    right = m_rightMargin;
    bottom = m_bottomMargin;
}

wxSize BitmapLabelButtonRender::DoGetBestSize() const
{
    if (!m_window)
        return wxDefaultSize;
    wxMemoryDC dc;
    // The label has to be measured in the font it will be drawn in, or its position and the total
    // size would not match the text.
    dc.SetFont(m_labelFont.IsOk() ? m_labelFont : m_window->GetFont());
    return DoGetBestSize(DcTextMeasurer(dc));
}

wxSize BitmapLabelButtonRender::DoGetBestSize(const TextMeasurer& measurer) const
{
    // The normal bitmap alone sets the layout for every state, so bitmaps of another size do not
    // move the label.
    const wxBitmap& normal = m_bitmaps[BUTTON_STATUS_NORMAL];
    if (!normal.IsOk() || !m_window)
        return wxDefaultSize;
    const wxSize bitmap = normal.GetSize();
    wxSize content = bitmap;
    if (!m_label.empty())
    {
        const wxSize text = measurer.GetTextExtent(m_label);
        if (m_labelDirection == wxLEFT || m_labelDirection == wxRIGHT)
            PlaceBesideBitmap(bitmap, text, content);
        else if (m_labelDirection == wxTOP || m_labelDirection == wxBOTTOM)
            PlaceAboveOrBelowBitmap(bitmap, text, content);
    }
    return wxSize(m_leftMargin + content.x + m_rightMargin, m_topMargin + content.y + m_bottomMargin);
}

// The direction names the side the label is on: wxLEFT puts it before the bitmap, wxRIGHT after
// it.
void BitmapLabelButtonRender::PlaceBesideBitmap(const wxSize& bitmap, const wxSize& text, wxSize& content) const
{
    content = PlaceInLine(bitmap, text, wxPoint(m_leftMargin, m_topMargin), m_labelDirection == wxLEFT,
                          m_bitmapPosition, m_labelPosition);
}

// The vertical layout is the horizontal one with both axes swapped.
void BitmapLabelButtonRender::PlaceAboveOrBelowBitmap(const wxSize& bitmap, const wxSize& text, wxSize& content) const
{
    wxPoint bitmapAt;
    wxPoint labelAt;
    // With no margins, a spacing of 2, a 32x32 bitmap and a 40x12 label below it, the swapped call
    // answers 46x40. Swapped back, the content is 40x46, the bitmap sits at (4, 0) and the label
    // at (0, 34).
    const wxSize swappedContent = PlaceInLine(BitmapLabelSwapped(bitmap), BitmapLabelSwapped(text),
                                              wxPoint(m_topMargin, m_leftMargin), m_labelDirection == wxTOP,
                                              bitmapAt, labelAt);
    content = BitmapLabelSwapped(swappedContent);
    m_bitmapPosition = BitmapLabelSwapped(bitmapAt);
    m_labelPosition = BitmapLabelSwapped(labelAt);
}

// For a 16x16 bitmap, a 40x11 label after it, margins of 4 and a spacing of 2, the bitmap goes to
// (4, 4) and the label to (22, 7), because (16 - 11 + 1) / 2 is 3. The answer is 58x16, without
// the margins.
wxSize BitmapLabelButtonRender::PlaceInLine(const wxSize& bitmap, const wxSize& text, const wxPoint& margin,
                                            bool labelFirst, wxPoint& bitmapAt, wxPoint& labelAt) const
{
    // The shorter of the two is centred across the line; an odd pixel of slack goes before it.
    if (text.y < bitmap.y)
    {
        bitmapAt.y = margin.y;
        labelAt.y = margin.y + (bitmap.y - text.y + 1) / 2;
    }
    else
    {
        labelAt.y = margin.y;
        bitmapAt.y = margin.y + (text.y - bitmap.y + 1) / 2;
    }
    if (labelFirst)
    {
        labelAt.x = margin.x;
        bitmapAt.x = margin.x + m_labelSpacing + text.x;
    }
    else
    {
        bitmapAt.x = margin.x;
        labelAt.x = margin.x + m_labelSpacing + bitmap.x;
    }
    return wxSize(bitmap.x + m_labelSpacing + text.x, std::max(bitmap.y, text.y));
}

void BitmapLabelButtonRender::DoPaint(wxDC& dc)
{
    if (!m_hasBitmap)
        return;
    // The device context's own colour serves when the state has no valid label colour or the
    // status is BUTTON_STATUS_NONE, in which case the label is drawn without a bitmap.
    wxColour textColour = dc.GetTextForeground();
    if (m_status != BUTTON_STATUS_NONE)
    {
        const wxBitmap& bitmap = m_bitmaps[m_status];
        if (bitmap.IsOk())
            ScaledBitmap::Draw(dc, bitmap, m_bitmapPosition, false);
        if (m_labelColours[m_status].IsOk())
            textColour = m_labelColours[m_status];
    }
    if (m_label.empty())
        return;
    if (m_labelFont.IsOk())
        dc.SetFont(m_labelFont);
    dc.SetTextForeground(textColour);
    dc.DrawText(m_label, m_labelPosition);
}
