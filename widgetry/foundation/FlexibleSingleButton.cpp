/*
 * Gives an item of a group its size, colours and click behaviour. The group measures it with
 * GetSize, hands it a rectangle and has it draw there; the same rectangle decides whether a click
 * is its own. Selection runs through the parent: a click asks the group, which then calls
 * SetSelected on its items.
 */
#include "FlexibleSingleButton.h"

#include "FlexibleGroupButton.h"
#include "TextMeasurer.h"

#include <wx/dc.h>
#include <wx/event.h>

FlexibleSingleButton::FlexibleSingleButton(FlexibleGroupButton* parent) : m_parent(parent) {}

// Searches the group each time, so the result stays right when items in front are removed;
// wxNOT_FOUND until the item is added.
int FlexibleSingleButton::GetIndex() const
{
    return m_parent->GetItemIndex(this);
}

void FlexibleSingleButton::SetTextColor(const wxColour& first, const wxColour& second)
{
    m_textColour = first;
    m_secondTextColour = second;
}

void FlexibleSingleButton::SetNormalColor(const wxColour& fg, const wxColour& bg)
{
    m_normalForeground = fg;
    m_normalBackground = bg;
}

void FlexibleSingleButton::SetHighlightColor(const wxColour& fg, const wxColour& bg)
{
    m_highlightForeground = fg;
    m_highlightBackground = bg;
}

void FlexibleSingleButton::SetSelectColor(const wxColour& fg, const wxColour& bg)
{
    m_selectedForeground = fg;
    m_selectedBackground = bg;
}

void FlexibleSingleButton::SetPaddings(int left, int top, int right, int bottom)
{
    m_leftPadding = left;
    m_topPadding = top;
    m_rightPadding = right;
    m_bottomPadding = bottom;
}

void FlexibleSingleButton::SetPosition(const wxPoint& position, const TextMeasurer& measurer)
{
    m_rect = wxRect(position, GetSize(measurer));
}

// With paddings of 8 left and right and 4 above and below, a text of 30 by 12 gives 46 by 20.
wxSize FlexibleSingleButton::GetSize(const TextMeasurer& measurer) const
{
    const wxSize text = measurer.GetTextExtent(m_text);
    return wxSize(m_leftPadding + text.x + m_rightPadding, m_topPadding + text.y + m_bottomPadding);
}

void FlexibleSingleButton::SetSelected(bool selected)
{
    m_selected = selected;
    // The state holds one value at a time, so this also ends a highlight.
    m_state = selected ? 2 : 0;
}

void FlexibleSingleButton::OnDrawItem(wxDC& dc, const wxRect& rect)
{
    m_rect = rect;
    const wxColour background = GetCurBackgroundColor();
    // Without a background colour, what the group has already painted stays visible.
    if (background.IsOk())
    {
        // DrawRectangle outlines with the pen, so another pen colour would leave a border.
        dc.SetPen(wxPen(background));
        dc.SetBrush(wxBrush(background));
        dc.DrawRectangle(rect);
    }
    dc.SetFont(GetDrawingFont());
    const wxColour foreground = GetCurForegroundColor();
    if (foreground.IsOk())
        dc.SetTextForeground(foreground);
    dc.DrawText(m_text, rect.x + m_leftPadding, rect.y + m_topPadding);
}

void FlexibleSingleButton::DoMouseLeft(wxMouseEvent& event)
{
    if (m_rect.Contains(event.GetPosition()))
        m_parent->SetSelection(GetIndex());
}

void FlexibleSingleButton::DoMouseMotion(wxMouseEvent& event)
{
    if (!m_rect.Contains(event.GetPosition()))
        return;
    m_state = 1;
    m_parent->Refresh();
}

wxColour FlexibleSingleButton::GetCurForegroundColor() const
{
    if (m_state == 1)
        return m_highlightForeground;
    return m_state == 2 ? m_selectedForeground : m_normalForeground;
}

wxColour FlexibleSingleButton::GetCurBackgroundColor() const
{
    if (m_state == 1)
        return m_highlightBackground;
    return m_state == 2 ? m_selectedBackground : m_normalBackground;
}
