/*
 * A strip of buttons as wide as their contents, some of which carry a close box. CalculateMinSize
 * measures the buttons and stores their widths; the rectangles for painting and hit testing are
 * derived from these, so it has to run after a change of text, font or picture. Mouse presses and
 * moves are checked against the close boxes first and go to the base class only when they miss.
 * Closing a button deletes it and then reports the closing and the resulting selection as two
 * events.
 */
#include "chat/info/CloseableButtonGroup.h"

#include "ScaledBitmap.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "EqualSizeButtonGroupEvent.h"
#include "chat/info/ButtonGroupCloseEvent.h"

CloseableButtonGroup::CloseableButtonGroup(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : EqualSizeButtonGroup(parent, id, pos, size)
{
}

// The normal picture stands for the box in all its states: without it the button gets neither
// extra width nor a clickable area.
bool CloseableButtonGroup::HasCloseBox(const EqualSizeButton& button) const
{
    return button.GetCloseable() && GetCloseBitmap(BUTTON_STATUS_NORMAL).IsOk();
}

// Adds the widths of the buttons before this one and a border for each gap. With a border of 1 and
// widths 60 and 50, button 2 starts at 3 + 110 = 113.
int CloseableButtonGroup::ButtonLeft(unsigned index) const
{
    const int border = GetBorderSize();
    int left = border * static_cast<int>(index + 1);
    for (unsigned before = 0; before < index; ++before)
        left += m_data->GetButton(before)->GetWidth();
    return left;
}

int CloseableButtonGroup::ButtonHeight() const
{
    return GetClientSize().GetHeight() - 2 * GetBorderSize();
}

wxRect CloseableButtonGroup::ButtonRect(unsigned index) const
{
    if (index >= GetButtonCount())
        return wxRect();
    return wxRect(ButtonLeft(index), GetBorderSize(), m_data->GetButton(index)->GetWidth(), ButtonHeight());
}

wxRect CloseableButtonGroup::CloseBoxRect(unsigned index) const
{
    if (index >= GetButtonCount() || !HasCloseBox(*m_data->GetButton(index)))
        return wxRect();
    const wxBitmap& close = GetCloseBitmap(BUTTON_STATUS_NORMAL);
    const wxRect button = ButtonRect(index);
    // GetRight is the last pixel inside the button, hence the + 1. A button at 0 that is 80 wide,
    // with padding3 of 8 and a picture of 12, has its box at 79 + 1 - 8 - 12 = 60.
    const int x = button.GetRight() + 1 - m_data->padding3 - close.GetWidth();
    int y = GetBorderSize() + (button.height - close.GetHeight()) / 2;
    // A picture taller than the button would start above it; its top is held at the border.
    if (y <= 0)
        y = GetBorderSize();
    return wxRect(x, y, close.GetWidth(), close.GetHeight());
}

unsigned CloseableButtonGroup::HitTest(const wxPoint& point)
{
    for (unsigned index = 0; index < GetButtonCount(); ++index)
        if (ButtonRect(index).Contains(point))
            return index;
    return kNone;
}

unsigned CloseableButtonGroup::HitTestCloseBox(const wxPoint& point) const
{
    for (unsigned index = 0; index < GetButtonCount(); ++index)
    {
        const wxRect box = CloseBoxRect(index);
        if (!box.IsEmpty() && box.Contains(point))
            return index;
    }
    return kNone;
}

void CloseableButtonGroup::CalculateMinSize()
{
    const unsigned count = GetButtonCount();
    if (count == 0)
    {
        SetMinSize(GetDefaultMinSize());
        return;
    }
    // A memory DC allows measuring text outside a paint event.
    wxMemoryDC dc;
    dc.SetFont(GetTextFont().IsOk() ? GetTextFont() : GetFont());
    int height = ContentMinHeight;
    int total = 0;
    for (unsigned index = 0; index < count; ++index)
    {
        EqualSizeButton& button = *m_data->GetButton(index);
        int width = 0;
        if (button.GetBitmap().IsOk())
        {
            width += button.GetBitmap().GetWidth() + m_data->imageTextGap;
            height = std::max(height, button.GetBitmap().GetHeight());
        }
        if (!button.GetText().empty())
        {
            const wxSize text = dc.GetTextExtent(button.GetText());
            width += text.x;
            height = std::max(height, text.y);
        }
        if (HasCloseBox(button))
            width += GetCloseBitmap(BUTTON_STATUS_NORMAL).GetWidth() + m_data->imageTextGap;
        // For example, text 28 wide, a close picture of 12, a gap of 4 and side paddings of 8 give
        // 28 + 12 + 4 + 16 = 60.
        width += m_data->padding1 + m_data->padding3;
        button.SetWidth(width);
        total += width;
    }
    const int border = GetBorderSize();
    const wxSize minimum(total + border, height + m_data->padding2 + m_data->padding4 + 2 * border);
    SetMinSize(minimum);
    // Resizing only on a real difference avoids needless size events.
    if (GetSize() != minimum)
        SetSize(minimum);
}

void CloseableButtonGroup::DoPaint(wxDC& dc)
{
    const int border = GetBorderSize();
    if (border > 0)
    {
        dc.SetPen(wxPen(m_data->borderColour, border, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    }
    const unsigned count = GetButtonCount();
    for (unsigned index = 0; index < count; ++index)
        PaintButton(dc, index, index + 1 == count);
}

void CloseableButtonGroup::PaintButton(wxDC& dc, unsigned index, bool last)
{
    const EqualSizeButton& button = *m_data->GetButton(index);
    wxRect rect = ButtonRect(index);
    // The last button's fill reaches the right edge of the strip, so no bare strip remains. Its
    // contents are still placed by its own width, as is its hit area.
    if (last)
        rect.width = GetClientSize().GetWidth() - rect.x;
    wxColour fill;
    // Selection wins over highlighting; with neither colour the background stays as it is.
    if (button.IsSelected() && m_data->selectedBackgroundColour.IsOk())
        fill = m_data->selectedBackgroundColour;
    else if (button.IsHilighted() && m_data->hilightBackgroundColour.IsOk())
        fill = m_data->hilightBackgroundColour;
    if (fill.IsOk())
    {
        dc.SetPen(wxPen(fill, 1));
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(rect);
    }
    if (GetTextFont().IsOk())
        dc.SetFont(GetTextFont());
    const wxSize text = button.GetText().empty() ? wxSize() : dc.GetTextExtent(button.GetText());
    const int gap = m_data->imageTextGap;
    int textX = rect.x + m_data->padding1;
    if (button.GetBitmap().IsOk())
    {
        const wxBitmap& bitmap = button.GetBitmap();
        // Picture, gap and text are centred as one block: in a width of 100, a picture of 16, a
        // gap of 4 and text of 40 leave 40, so the block starts 20 in.
        const int imageX = rect.x + (button.GetWidth() - bitmap.GetWidth() - text.x - gap) / 2;
        ScaledBitmap::Draw(dc, bitmap, imageX, rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
        textX = imageX + bitmap.GetWidth() + gap;
    }
    const wxColour& own = button.IsSelected() ? GetSelectedTextColor() : GetNormalTextColor();
    dc.SetTextForeground(own.IsOk() ? own : dc.GetTextForeground());
    if (!button.GetText().empty())
        dc.DrawText(button.GetText(), textX, rect.y + (rect.height - text.y) / 2);
    if (!button.GetCloseable())
        return;
    BUTTON_STATUS state = button.GetCloseButtonStatus();
    if (state != BUTTON_STATUS_HOVER && state != BUTTON_STATUS_PRESSED)
        state = BUTTON_STATUS_NORMAL;
    const wxBitmap& close = GetCloseBitmap(state);
    // Without an image this is the same x that CloseBoxRect works out from the right edge. Both
    // rest on the width sum in CalculateMinSize, so the three must change together or clicks miss
    // the picture.
    if (close.IsOk())
        ScaledBitmap::Draw(dc, close, textX + text.x + gap, rect.y + (rect.height - close.GetHeight()) / 2, true);
}

void CloseableButtonGroup::ResetCloseBoxes()
{
    for (unsigned index = 0; index < GetButtonCount(); ++index)
    {
        EqualSizeButton& button = *m_data->GetButton(index);
        if (button.GetCloseable())
            button.SetCloseButtonStatus(BUTTON_STATUS_NORMAL);
    }
}

void CloseableButtonGroup::DoMouseLeftDown(wxMouseEvent& event)
{
    ResetCloseBoxes();
    const unsigned hit = HitTestCloseBox(event.GetPosition());
    // Only a press beside the boxes reaches the base class, so pressing a close box does not also
    // count as pressing its tab.
    if (hit == kNone)
    {
        Refresh();
        EqualSizeButtonGroup::DoMouseLeftDown(event);
        return;
    }
    m_data->GetButton(hit)->SetCloseButtonStatus(BUTTON_STATUS_PRESSED);
    Refresh();
    CloseButton(hit);
}

// The button goes first, so listeners already see the shortened strip, and the close event carries
// the position it had. The click event that follows lets them show whichever tab is selected now.
void CloseableButtonGroup::CloseButton(unsigned index)
{
    DeleteButton(index);
    ButtonGroupCloseEvent closed(GetId(), static_cast<int>(index));
    closed.SetEventObject(this);
    HandleWindowEvent(closed);
    EqualSizeButtonGroupEvent selection(GetId(), BUTTON_GROUP_BUTTON_CLICK, GetSelection());
    selection.SetEventObject(this);
    HandleWindowEvent(selection);
}

void CloseableButtonGroup::DoMouseMotion(wxMouseEvent& event)
{
    // Resetting before the hit test leaves at most one box highlighted and clears it once the
    // pointer has moved off.
    ResetCloseBoxes();
    const unsigned hit = HitTestCloseBox(event.GetPosition());
    if (hit != kNone)
    {
        m_data->GetButton(hit)->SetCloseButtonStatus(BUTTON_STATUS_HOVER);
        Refresh();
        return;
    }
    Refresh();
    EqualSizeButtonGroup::DoMouseMotion(event);
}
